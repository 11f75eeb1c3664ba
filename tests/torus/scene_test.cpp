/*
 * Pins the scene's geometry to fixed coordinates: first the tube's profile points, then three
 * faces of the built torus and ring, the face counters and the ring's height. The expected values
 * serve two table sizes. A few coordinates differ by one or two units between them, and kOrbika
 * picks the right set.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "build_scene.h"
#include "render/faces.h"
#include "torus/scene.h"

namespace {

using Renderer::kTableSize;
using Renderer::ModelQuad;
using Renderer::TVertex;
using TorusScene::FaceCount;

constexpr bool kOrbika = kTableSize == 512;

TEST(TubeProfile, Points) {
  // Entry j holds y and z of point j. The ninth point repeats the first, which closes the tube.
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
  torus_test::BuildTorusAndRing();
  EXPECT_EQ(TorusScene::LastTorusFace, 128);
  EXPECT_EQ(TorusScene::LastRingFace, 144);
  // Face 1 starts on the profile at x = 0: its first and last vertices are points 0 and 1, (0,
  // 100) and (14, 94) in y and z. Face 128 meets it at (0, 0, 100) from the other side, through
  // point 7 at (0, -13, 94).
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

}  // namespace
