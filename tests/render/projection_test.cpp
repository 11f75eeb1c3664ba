#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "projection_divide.h"
#include "projection_forms.h"
#include "render/faces.h"
#include "render/rotation.h"

namespace {

using Renderer::kTableSize;
using Renderer::ScreenQuad;
using Renderer::TVertex;

struct ProjectionCase {
  const char* what;
  std::array<int16_t, 3> angles;
  std::array<TVertex, 4> face;
  std::array<int16_t, 4> x, y, depth;
  int16_t mean;
};

constexpr std::array<TVertex, 4> kExampleFace = {TVertex{0, 0, 100}, TVertex{-39, 0, 92},
                                                 TVertex{-36, 14, 86}, TVertex{0, 14, 94}};

std::vector<ProjectionCase> Cases() {
  std::vector<ProjectionCase> cases = {
      {"example face at angles 0 (V1: -4992 div 262 = -19)",
       {0, 0, 0},
       kExampleFace,
       {160, 141, 142, 160},
       {100, 100, 107, 106},
       {100, 92, 86, 94},
       93},
      // x'' = -1 at depth 0: -128 div 170 truncates to 0, column 160 rather than 159.
      // (200, 0, 0): 200 * 256 wraps to -14336, x'' = -56, column 118.
      {"truncating division and 16-bit wrap",
       {0, 0, 0},
       {TVertex{-1, 0, 0}, TVertex{200, 0, 0}, TVertex{0, -1, 0}, TVertex{0, 0, -1}},
       {160, 118, 160, 160},
       {100, 100, 100, 100},
       {0, 0, 0, -1},
       0},
      {"mean depth -3 div 4 = 0",
       {0, 0, 0},
       {TVertex{0, 0, -1}, TVertex{0, 0, -1}, TVertex{0, 0, -1}, TVertex{0, 0, 0}},
       {160, 160, 160, 160},
       {100, 100, 100, 100},
       {-1, -1, -1, 0},
       0},
      {"mean depth -5 div 4 = -1",
       {0, 0, 0},
       {TVertex{0, 0, -2}, TVertex{0, 0, -1}, TVertex{0, 0, -1}, TVertex{0, 0, -1}},
       {160, 160, 160, 160},
       {100, 100, 100, 100},
       {-2, -1, -1, -1},
       -1},
  };
  if constexpr (kTableSize == 512) {
    cases.push_back({"example face at ORBIKA's start angles",
                     {74, 148, 222},
                     kExampleFace,
                     {231, 235, 237, 231},
                     {139, 152, 135, 128},
                     {-16, -52, -51, -17},
                     -34});
  }
  return cases;
}

TEST(ProjectQuad, Cases) {
  const int16_t k = 7;
  for (const ProjectionCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    ScreenQuad[k].used = 5;  // not ProjectQuad's to touch
    const auto& f = c.face;
    Renderer::ProjectQuad(k, c.angles[0], c.angles[1], c.angles[2], f[0].x, f[0].y, f[0].z, f[1].x,
                          f[1].y, f[1].z, f[2].x, f[2].y, f[2].z, f[3].x, f[3].y, f[3].z);
    const Renderer::TScreenQuad& q = ScreenQuad[k];
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(q.screenX[i], c.x[i]) << "V" << i;
      EXPECT_EQ(q.screenY[i], c.y[i]) << "V" << i;
      EXPECT_EQ(q.vertexDepth[i], c.depth[i]) << "V" << i;
    }
    EXPECT_EQ(q.meanDepth, c.mean);
    EXPECT_EQ(q.used, 5);
  }
}

TEST(RotatePoint, SharesProjectQuadsRotation) {
  int16_t x, y, z;
  Renderer::RotatePoint(0, 0, 0, 200, 0, 0, x, y, z);
  EXPECT_EQ(x, -56);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
  // Coordinates inside -128..127 pass zero angles unchanged.
  Renderer::RotatePoint(0, 0, 0, -128, 127, -5, x, y, z);
  EXPECT_EQ(x, -128);
  EXPECT_EQ(y, 127);
  EXPECT_EQ(z, -5);
}

struct StepCase {
  std::array<int16_t, 3> from, step, to;
};

TEST(StepAngles, WrapsBothWays) {
  constexpr int16_t last = kTableSize - 1;
  const std::vector<StepCase> cases = {
      {{last - 1, 0, 0}, {3, 2, 1}, {1, 2, 1}},
      {{0, 0, 0}, {-1, 0, 0}, {last, 0, 0}},
      {{5, 1, last}, {-6, -2, 1}, {last, last, 0}},
      {{74, 148, 222}, {3, 2, 1}, {77, 150, 223}},
  };
  for (const StepCase& c : cases) {
    Renderer::AngleX = c.from[0];
    Renderer::AngleY = c.from[1];
    Renderer::AngleZ = c.from[2];
    Renderer::StepAngles(c.step[0], c.step[1], c.step[2]);
    EXPECT_EQ(Renderer::AngleX, c.to[0]);
    EXPECT_EQ(Renderer::AngleY, c.to[1]);
    EXPECT_EQ(Renderer::AngleZ, c.to[2]);
  }
}

TEST(ViewDistance, StartsAt170) {
  EXPECT_EQ(Renderer::ViewDistance, 170);
}

}  // namespace

namespace {

// The reciprocal division against the division itself, for every divisor and dividend the
// projection can meet (and a few it falls back on), and for the divisors below 1 that a
// smaller ViewDistance would give.
TEST(PerspectiveDivide, ExactForEveryProjection) {
  for (int32_t q = -320; q <= 320; ++q) {
    if (q == 0) continue;
    for (int32_t a = -16500; a <= 16500; ++a) {
      ASSERT_EQ(Renderer::PerspectiveDivide(a, q), a / q) << a << " div " << q;
    }
  }
}

}  // namespace

namespace {

// Arguments outside the tables: a face number with no entry fills nothing, and an angle
// index past the tables is reduced like StepAngles reduces it.
TEST(ProjectQuad, OutOfRangeArgumentsStayInsideTheTables) {
  Renderer::ProjectQuad(1, 0, 0, 0, 0, 0, 100, 0, 0, 100, 0, 0, 100, 0, 0, 100);
  const Renderer::TScreenQuad before = ScreenQuad[1];
  Renderer::ProjectQuad(0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5);
  Renderer::ProjectQuad(Renderer::kFaceCapacity + 1, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5);
  EXPECT_EQ(ScreenQuad[1].meanDepth, before.meanDepth);
  EXPECT_EQ(ScreenQuad[1].screenX[0], before.screenX[0]);

  int16_t x, y, z, rx, ry, rz;
  Renderer::RotatePoint(10, 20, 30, 40, -50, 60, x, y, z);
  Renderer::RotatePoint(10 + kTableSize, 20 - kTableSize, 30, 40, -50, 60, rx, ry, rz);
  EXPECT_EQ((std::array<int16_t, 3>{x, y, z}), (std::array<int16_t, 3>{rx, ry, rz}));
}

}  // namespace

namespace {

// ProjectFaces, in each of its forms, against ProjectQuad face by face: a table where neighbouring
// faces share corners; the same table with one shared vertex moved, which the shared projection
// must notice; vertices anywhere in 16 bits (products and sums wrap, divisors past the
// reciprocals); and such vertices with a view distance of 3, where divisors below 0 occur. A count
// past the table projects the faces there are, and the selection marks stay as they were.
TEST(ProjectFaces, SameAsProjectQuadFaceByFace) {
  const int faces = Renderer::kFaceCapacity;
  auto corner = [](int k, int i) {
    const int n = (k + i % 2) % 37;  // corner n of a strip: faces k and k + 1 share two
    return TVertex{static_cast<int16_t>(n * 7 - 120), static_cast<int16_t>(i < 2 ? 30 : -30),
                   static_cast<int16_t>(n * 5 - 90)};
  };
  for (int k = 1; k <= faces; ++k) {
    for (int i = 0; i < 4; ++i) Renderer::ModelQuad[k].v[i] = corner(k, i);
  }
  std::mt19937 random(1997);
  auto anywhere = [&] { return static_cast<int16_t>(random() % 65536 - 32768); };
  // A vertex anywhere whose divisor is not 0 at the given view distance (it is never 0 in use).
  auto vertex = [&](int view) {
    for (;;) {
      const TVertex v{anywhere(), anywhere(), anywhere()};
      int16_t x, y, z;
      Renderer::RotatePoint(74, 148, 222, v.x, v.y, v.z, x, y, z);
      if (z + view != 0) return v;
    }
  };
  const std::uint16_t view = Renderer::ViewDistance;
  // Each form this processor runs, the portable one always.
  const Renderer::TProjectionForm chosen = Renderer::ProjectionForm;
  std::vector<Renderer::TProjectionForm> forms{Renderer::TProjectionForm::Portable};
  if (Renderer::HasAvx2Projection()) forms.push_back(Renderer::TProjectionForm::Avx2);
  for (int round = 0; round < 4; ++round) {
    if (round == 1) Renderer::ModelQuad[faces / 2].v[1].z += 3;
    if (round >= 2) {
      if (round == 3) Renderer::ViewDistance = 3;
      for (int k = 1; k <= faces; ++k) {
        for (TVertex& v : Renderer::ModelQuad[k].v) v = vertex(Renderer::ViewDistance);
      }
    }
    for (const Renderer::TProjectionForm form : forms) {
      Renderer::ProjectionForm = form;
      const int f = static_cast<int>(form);
      for (int k = 1; k <= faces; ++k) ScreenQuad[k].used = static_cast<int16_t>(k);
      Renderer::ProjectFaces(static_cast<int16_t>(faces + 5), 74, 148, 222);
      std::vector<Renderer::TScreenQuad> got(ScreenQuad + 1, ScreenQuad + 1 + faces);
      for (int16_t k = 1; k <= faces; ++k) {
        const TVertex* v = Renderer::ModelQuad[k].v;
        Renderer::ProjectQuad(k, 74, 148, 222, v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z,
                              v[2].x, v[2].y, v[2].z, v[3].x, v[3].y, v[3].z);
        const Renderer::TScreenQuad& want = ScreenQuad[k];
        const Renderer::TScreenQuad& q = got[k - 1];
        for (int i = 0; i < 4; ++i) {
          ASSERT_EQ(q.screenX[i], want.screenX[i])
              << "form " << f << " round " << round << " face " << k;
          ASSERT_EQ(q.screenY[i], want.screenY[i])
              << "form " << f << " round " << round << " face " << k;
          ASSERT_EQ(q.vertexDepth[i], want.vertexDepth[i])
              << "form " << f << " round " << round << " face " << k;
        }
        ASSERT_EQ(q.meanDepth, want.meanDepth)
            << "form " << f << " round " << round << " face " << k;
        ASSERT_EQ(q.used, k);
      }
    }
  }
  Renderer::ProjectionForm = chosen;
  Renderer::ViewDistance = view;
}

}  // namespace
