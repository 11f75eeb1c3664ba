#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pc/random.h"
#include "render/faces.h"
#include "torus/scene.h"
#include "torus_test_machine.h"

namespace {

using Renderer::kTableSize;
using Renderer::ModelQuad;
using Renderer::TVertex;
using TorusScene::FaceCount;

constexpr bool kOrbika = kTableSize == 512;

// The builders in the programs' order, up to the ring.
void BuildTorusAndRing() {
  TorusScene::BuildTorus();
  TorusScene::LastTorusFace = static_cast<int16_t>(FaceCount - 1);
  TorusScene::BuildRing();
  TorusScene::LastRingFace = static_cast<int16_t>(FaceCount - 1);
}

TEST(TubeProfile, Points) {
  std::vector<std::array<int, 2>> expected = {{0, 100},  {14, 94},  {19, 80},  {14, 66}, {0, 61},
                                              {-14, 67}, {-19, 80}, {-13, 94}, {0, 100}};
  if (!kOrbika) expected[3] = {13, 66};
  for (int j = 0; j <= 8; ++j) {
    const TorusScene::TProfilePoint p = TorusScene::TubeProfilePoint(j);
    EXPECT_EQ((std::array<int, 2>{p.y, p.z}), expected[j]) << "P(" << j << ")";
  }
}

struct FaceCase {
  int face;
  std::array<std::array<int, 3>, 4> vertices;
};

std::array<std::array<int, 3>, 4> Vertices(int face) {
  std::array<std::array<int, 3>, 4> v;
  for (int i = 0; i < 4; ++i) {
    const TVertex& p = ModelQuad[face].v[i];
    v[i] = {p.x, p.y, p.z};
  }
  return v;
}

TEST(Scene, NamedFacesAndCounters) {
  BuildTorusAndRing();
  EXPECT_EQ(TorusScene::LastTorusFace, 128);
  EXPECT_EQ(TorusScene::LastRingFace, 144);
  const std::vector<FaceCase> cases = {
      {1, {{{0, 0, 100}, {-39, 0, 92}, {-36, 14, 86}, {0, 14, 94}}}},
      {128, kOrbika ? std::array<std::array<int, 3>,
                                 4>{{{34, -13, 87}, {0, -13, 94}, {0, 0, 100}, {37, 0, 92}}}
                    : std::array<std::array<int, 3>,
                                 4>{{{33, -13, 87}, {0, -13, 94}, {0, 0, 100}, {35, 0, 92}}}},
      {129, {{{0, 22, 60}, {-23, 22, 55}, {-31, 22, 73}, {0, 22, 80}}}},
  };
  for (const FaceCase& c : cases) EXPECT_EQ(Vertices(c.face), c.vertices) << "face " << c.face;
  // Every ring face lies in the plane y = 22.
  for (int f = 129; f <= 144; ++f) {
    for (const TVertex& v : ModelQuad[f].v) EXPECT_EQ(v.y, 22) << "face " << f;
  }
}

TEST(Scene, Debris) {
  if (!kOrbika) GTEST_SKIP() << "spinring has no debris";
  torus_test::StartMachine();
  BuildTorusAndRing();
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
