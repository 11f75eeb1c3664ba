#include <gtest/gtest.h>

#include "build_scene.h"
#include "pc/random.h"
#include "pc/testing.h"
#include "render/faces.h"
#include "torus/scene.h"

namespace {

using Renderer::ModelQuad;
using Renderer::TVertex;
using TorusScene::FaceCount;

TEST(Scene, Debris) {
  pc::test::start_machine({.headless = true, .unpaced = true});
  torus_test::BuildTorusAndRing();
  pc::set_random_state(0);
  TorusScene::BuildDebris();
  FaceCount = static_cast<int16_t>(FaceCount - 1);
  EXPECT_EQ(FaceCount, 193);

  // Exactly 490 draws.
  const uint32_t after_debris = pc::random_state();
  pc::set_random_state(0);
  for (int i = 0; i < 490; ++i) pc::Random(2);
  EXPECT_EQ(pc::random_state(), after_debris);

  // Pieces of ring faces lie 3 above the ring (y = 25); the 49th scatters around the first
  // piece (y = 28). Within a piece x and z stay near the source face's centre.
  for (int f = 145; f <= 193; ++f) {
    const int expected_y = f == 193 ? 28 : 25;
    const Renderer::TModelQuad& source = ModelQuad[f == 193 ? 145 : 129 + (f - 145) / 3];
    int cx = 0, cz = 0;
    for (const TVertex& v : source.v) {
      cx += v.x;
      cz += v.z;
    }
    cx /= 4;
    cz /= 4;
    for (const TVertex& v : ModelQuad[f].v) {
      EXPECT_EQ(v.y, expected_y) << "face " << f;
      EXPECT_GE(v.x - cx, -21) << "face " << f;
      EXPECT_LE(v.x - cx, 19) << "face " << f;
      EXPECT_GE(v.z - cz, -19) << "face " << f;
      EXPECT_LE(v.z - cz, 17) << "face " << f;
    }
  }
  // The centre of ring face 129 before the jitter.
  const auto& r = ModelQuad[129].v;
  EXPECT_EQ((r[0].x + r[1].x + r[2].x + r[3].x) / 4, -13);
  EXPECT_EQ((r[0].z + r[1].z + r[2].z + r[3].z) / 4, 67);
}

}  // namespace
