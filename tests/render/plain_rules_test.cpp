#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "plain_rules.h"
#include "render/depth_order.h"
#include "render/faces.h"
#include "render/triangle_fill.h"
#include "test_segment.h"

namespace {

using render_test::kTargetSegment;

class PlainRules : public render_test::FillerTest {
 protected:
  // The triangle filled by the renderer and by the plain rules, each on the same background.
  static ::testing::AssertionResult FillsAsThePlainRules(const plain::Point (&p)[3], bool gouraud,
                                                         std::vector<std::uint8_t>& expected) {
    std::memset(Segment(), render_test::kBackground, 0x10000);
    std::memset(expected.data(), render_test::kBackground, 0x10000);
    plain::Fill(expected.data(), p[0], p[1], p[2], gouraud);
    auto w = [](int v) { return static_cast<std::int16_t>(v); };
    if (gouraud) {
      Renderer::FillGouraudTriangle(kTargetSegment, w(p[0].x), w(p[0].y), w(p[1].x), w(p[1].y),
                                    w(p[2].x), w(p[2].y), w(p[0].s), w(p[1].s), w(p[2].s));
    } else {
      Renderer::FillFlatTriangle(kTargetSegment, w(p[0].x), w(p[0].y), w(p[1].x), w(p[1].y),
                                 w(p[2].x), w(p[2].y), w(p[0].s));
    }
    if (std::memcmp(Segment(), expected.data(), 0x10000) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (gouraud ? "gouraud " : "flat ") << p[0].x << "," << p[0].y << " s" << p[0].s << "  "
           << p[1].x << "," << p[1].y << " s" << p[1].s << "  " << p[2].x << "," << p[2].y << " s"
           << p[2].s;
  }
};

// Random triangles, both fillers, against the rules stepped pixel by pixel: points over the
// range projected faces can reach (and beyond it, rows and columns that wrap in the segment),
// shades over the range the depth formula gives (and far beyond).
TEST_F(PlainRules, FillersDrawWhatTheStepsDraw) {
  std::mt19937 random(1994);
  std::vector<std::uint8_t> expected(0x10000);
  auto in = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  for (int round = 0; round < 8000; ++round) {
    const bool wide = round % 4 == 3;
    plain::Point p[3];
    for (plain::Point& q : p) {
      q.x = wide ? in(-16000, 16000) : in(-300, 620);
      q.y = wide ? in(-20, 20) : in(-150, 248);  // at most 400 rows after the adjustment
      q.s = wide ? in(-16000, 16000) : in(-8, 71);
    }
    if (round % 5 == 0) p[1].y = p[0].y;  // flat tops and bottoms
    if (round % 7 == 0) p[2].y = p[1].y;
    const bool gouraud = round % 2 == 0;
    if (!gouraud) p[1].s = p[2].s = p[0].s;
    ASSERT_TRUE(FillsAsThePlainRules(p, gouraud, expected));
  }
}

// Faces anywhere within 125 units of the origin (where the 16-bit sums cannot wrap) and
// beyond it, at every angle, projected and ordered against the plain rules.
TEST(PlainProjection, FacesAndOrderAgainstTheRules) {
  std::mt19937 random(1995);
  auto in = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  const int faces = Renderer::kFaceCapacity;
  for (int round = 0; round < 300; ++round) {
    const int a1 = in(0, Renderer::kTableSize - 1), a2 = in(0, Renderer::kTableSize - 1),
              a3 = in(0, Renderer::kTableSize - 1);
    std::vector<std::int16_t> mean(faces + 1);
    for (int k = 1; k <= faces; ++k) {
      Renderer::TModelQuad& m = Renderer::ModelQuad[k];
      const int reach = round % 3 == 0 ? 32767 : 72;  // 72 * sqrt(3) < 125
      for (Renderer::TVertex& v : m.v) {
        v = {static_cast<std::int16_t>(in(-reach, reach)),
             static_cast<std::int16_t>(in(-reach, reach)),
             static_cast<std::int16_t>(in(-reach, reach))};
      }
      if (round % 2 == 1) {  // few distinct depths: many ties
        for (Renderer::TVertex& v : m.v) v = {v.x, v.y, static_cast<std::int16_t>(v.z % 3)};
      }
      const plain::Projected p = plain::Project(a1, a2, a3, m.v);
      Renderer::ProjectQuad(static_cast<std::int16_t>(k), static_cast<std::int16_t>(a1),
                            static_cast<std::int16_t>(a2), static_cast<std::int16_t>(a3), m.v[0].x,
                            m.v[0].y, m.v[0].z, m.v[1].x, m.v[1].y, m.v[1].z, m.v[2].x, m.v[2].y,
                            m.v[2].z, m.v[3].x, m.v[3].y, m.v[3].z);
      const Renderer::TScreenQuad& q = Renderer::ScreenQuad[k];
      for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(q.screenX[i], p.x[i]) << "round " << round << " face " << k << " V" << i;
        ASSERT_EQ(q.screenY[i], p.y[i]) << "round " << round << " face " << k << " V" << i;
        ASSERT_EQ(q.vertexDepth[i], p.depth[i]) << "round " << round << " face " << k;
      }
      ASSERT_EQ(q.meanDepth, p.mean) << "round " << round << " face " << k;
      mean[k] = p.mean;
    }
    const int n = round % 4 == 0 ? faces : in(0, faces);
    mean.resize(n + 1);
    Renderer::SortFaces(static_cast<std::uint16_t>(n));
    ASSERT_EQ(std::vector<int>(Renderer::DrawOrder + 1, Renderer::DrawOrder + 1 + n),
              plain::Order(mean))
        << "round " << round;
  }
}

// Triangles the size of the torus's faces, wholly on the screen and at its edges, where the
// fillers write whole rows at a time: against the same rules.
TEST_F(PlainRules, SmallTrianglesOnTheScreen) {
  std::mt19937 random(1996);
  std::vector<std::uint8_t> expected(0x10000);
  auto in = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  for (int round = 0; round < 20000; ++round) {
    const int size = round % 3 == 0 ? 70 : 24;
    const int cx = in(0, 320), cy = in(0, 200), cs = in(-4, 66);
    plain::Point p[3];
    for (plain::Point& q : p) {
      q.x = std::clamp(cx + in(-size, size), -1, 321);
      q.y = std::clamp(cy + in(-size, size), -1, 201);
      q.s = cs + in(-size / 2, size / 2);
    }
    if (round % 5 == 0) p[1].y = p[0].y;
    if (round % 7 == 0) p[2].y = p[1].y;
    const bool gouraud = round % 2 == 0;
    if (!gouraud) p[1].s = p[2].s = p[0].s;
    ASSERT_TRUE(FillsAsThePlainRules(p, gouraud, expected));
  }
}

}  // namespace
