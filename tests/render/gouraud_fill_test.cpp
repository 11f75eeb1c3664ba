/*
 * Checks the shaded filler in two ways: fixed triangles against pixels and shade table entries
 * worked out by hand, and random faces drawn by the quad forms against the same faces drawn as two
 * triangles. Shades are stepped down the edges in 16.16 fixed point, and neighbouring pixels of a
 * row alternate between two levels, which is why even equal shades give a pattern. The fillers
 * leave their edge and shade tables in globals, and the tests read these right after drawing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "gouraud_setup.h"
#include "gouraud_walk.h"
#include "render/triangle_fill.h"
#include "test_segment.h"

namespace {

using render_test::ExpectedRow;

struct GouraudCase {
  const char* what;
  std::array<int16_t, 9> points_and_shades;  // x1, y1, x2, y2, x3, y3, s1, s2, s3
  std::vector<ExpectedRow> rows;             // rows checked pixel by pixel
  bool whole_triangle;                       // the rows are all it writes
};

class GouraudFill : public render_test::FillerTest {};

// An odd count ends on the value it began with: (29, 30, 9) gives five 29s and four 30s.
std::vector<int> Alternating(int first, int second, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(i % 2 == 0 ? first : second);
  return v;
}

TEST_F(GouraudFill, ExampleTriangles) {
  // The values 1 to 11 expected on row 14 of the third case, columns 10 to 20.
  std::vector<int> ramp;
  for (int v = 1; v <= 11; ++v) ramp.push_back(v);
  const std::vector<GouraudCase> cases = {
      {"flat top, shades 0, 8, 16",
       {10, 10, 20, 10, 15, 20, 0, 8, 16},
       {{9, 10, {2, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4}},
        {13, 12, {5, 6, 5, 6, 5, 6, 5}},
        {19, 14, {13, 12}}},
       false},
      {"three shades 0: 255 where the shade steps below 0",
       {10, 20, 14, 20, 10, 23, 0, 0, 0},
       {{19, 10, {255, 0, 255, 0, 255}},
        {20, 10, {255, 0, 255}},
        {21, 10, {255, 0}},
        {22, 10, {255}}},
       true},
      {"long edge on the right",
       {20, 10, 10, 15, 20, 20, 0, 30, 0},
       {{14, 10, ramp}, {19, 20, {255}}},
       false},
      {"all on one row, equal shades",
       {10, 50, 20, 50, 15, 50, 30, 30, 30},
       {{49, 12, Alternating(29, 30, 9)}, {50, 15, {29}}},
       true},
  };
  for (const GouraudCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away the previous case's triangle, which would otherwise show up beside or inside
    // this one's rows.
    SetUp();
    const auto& p = c.points_and_shades;
    Renderer::FillGouraudTriangle(render_test::kTargetSegment, p[0], p[1], p[2], p[3], p[4], p[5],
                                  p[6], p[7], p[8]);
    // A case that lists every row is checked against the whole segment. The others are checked
    // only on the rows they list, so stray pixels on other rows would not be seen there.
    if (c.whole_triangle) {
      render_test::ExpectOnlyRows(Segment(), c.rows);
      continue;
    }
    for (const ExpectedRow& r : c.rows) {
      std::vector<int> got;
      for (std::size_t i = 0; i < r.values.size(); ++i) {
        got.push_back(Pixel(r.first + static_cast<int>(i), r.row));
      }
      EXPECT_EQ(got, r.values) << "row " << r.row;
      // The pixels just outside the span must still be background, or a span drawn too wide would
      // pass. For the two pixels at column 14 of row 19, these are columns 13 and 16.
      EXPECT_EQ(Pixel(r.first - 1, r.row), render_test::kBackground) << "row " << r.row;
      EXPECT_EQ(Pixel(r.first + static_cast<int>(r.values.size()), r.row), render_test::kBackground)
          << "row " << r.row;
    }
  }
}

// The first example's shade slopes: g12 = 262144, g13 = 87381, g23 = 47662, each stepped
// before it is stored; the short edge's shade runs on from the upper part into the lower.
TEST_F(GouraudFill, ShadeTableOfTheFirstExample) {
  // As 16.16 numbers the slopes are 8/2 = 4.0, 16/12 and 8/11, with the rest cut off. Entry 0
  // belongs to the first row drawn, 9, and entry 10 to the last, 19, where the short edge has
  // reached 262144 + 476620 = 738764, about 11.27.
  Renderer::FillGouraudTriangle(render_test::kTargetSegment, 10, 10, 20, 10, 15, 20, 0, 8, 16);
  EXPECT_EQ(Renderer::GouraudShadeTable[0].longEdge, 87381);
  EXPECT_EQ(Renderer::GouraudShadeTable[0].shortEdge, 262144);
  EXPECT_EQ(Renderer::GouraudShadeTable[1].longEdge, 2 * 87381);
  EXPECT_EQ(Renderer::GouraudShadeTable[1].shortEdge, 262144 + 47662);
  EXPECT_EQ(Renderer::GouraudShadeTable[10].shortEdge, 262144 + 10 * 47662);
}

// Equal shades of 20 alternate 19, 20, ... on every row; the last row (53) is the pixel 19.
TEST_F(GouraudFill, EqualShadesAlternate) {
  Renderer::FillGouraudTriangle(render_test::kTargetSegment, 50, 50, 60, 52, 50, 54, 20, 20, 20);
  for (int row = 50; row <= 53; ++row) {
    // Finds the left end of the row's span by its first pixel that is not background. An empty row
    // leaves x at 320, which the assertion below catches before the pattern check could pass
    // without looking at a pixel.
    int x = 0;
    while (x < 320 && Pixel(x, row) == render_test::kBackground) ++x;
    ASSERT_LT(x, 320) << "row " << row;
    for (int i = 0; x + i < 320 && Pixel(x + i, row) != render_test::kBackground; ++i) {
      // The pattern counts from the span's left end, not from the screen column, so every row
      // begins with 19 wherever its edge lies.
      EXPECT_EQ(Pixel(x + i, row), i % 2 == 0 ? 19 : 20) << "row " << row << " column " << x + i;
    }
  }
  EXPECT_EQ(Pixel(50, 53), 19);
  EXPECT_EQ(Pixel(51, 53), render_test::kBackground);
  EXPECT_EQ(Pixel(49, 53), render_test::kBackground);
}

// A face's two triangles, drawn as FillGouraudQuad draws them and as two FillGouraudTriangle
// calls: the same segment and the same table entries. Faces like the torus's (close corners,
// close shades) and faces that leave the screen or the step table's reach, over a random
// background and tables.
using TQuadFill = void (*)(std::uint16_t, const std::int16_t (&)[4], const std::int16_t (&)[4],
                           const std::int16_t (&)[4]);
void ExpectQuadsAsTwoTriangles(TQuadFill fill) {
  std::mt19937 random(1994);
  auto in = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  std::uint8_t* const segment = pc::FarPtr{render_test::kTargetSegment, 0}.segment_base();
  struct Drawn {
    std::vector<std::uint8_t> segment;
    std::vector<Renderer::TEdgePair> edges, shades;
  };
  const auto drawn = [&] {
    return Drawn{{segment, segment + 0x10000},
                 {std::begin(Renderer::GouraudEdgeTable), std::end(Renderer::GouraudEdgeTable)},
                 {std::begin(Renderer::GouraudShadeTable), std::end(Renderer::GouraudShadeTable)}};
  };
  // Puts back the segment and both tables together, since the fillers write all three. Each table
  // must have room for the 400 entries made below.
  const auto set = [&](const Drawn& d) {
    std::memcpy(segment, d.segment.data(), 0x10000);
    std::copy(d.edges.begin(), d.edges.end(), Renderer::GouraudEdgeTable);
    std::copy(d.shades.begin(), d.shades.end(), Renderer::GouraudShadeTable);
  };
  for (int round = 0; round < 2000; ++round) {
    Drawn before{std::vector<std::uint8_t>(0x10000), std::vector<Renderer::TEdgePair>(400),
                 std::vector<Renderer::TEdgePair>(400)};
    for (auto& b : before.segment) b = static_cast<std::uint8_t>(random());
    // The constants 7 here and 9 below differ, so an entry that ended up in the wrong table would
    // show.
    for (auto& e : before.edges) e = {static_cast<std::int32_t>(random()), 7};
    for (auto& e : before.shades) e = {static_cast<std::int32_t>(random()), 9};
    const bool torus_like = round % 4 != 0;
    // Three rounds in four keep corners within 40 columns and 20 rows of the centre. The fourth
    // lets x run from -400 to 719 and y from -200 to 399, far off the screen on every side.
    const int spread = torus_like ? in(0, 40) : 400;
    const int cx = in(0, 319), cy = in(0, 199), shade = in(-20, 80);
    std::int16_t x[4], y[4], s[4];
    for (int i = 0; i < 4; ++i) {
      x[i] = static_cast<std::int16_t>(cx + in(-spread, spread));
      y[i] = static_cast<std::int16_t>(cy + in(-spread / 2, spread / 2));
      // Close shades lie between -20 and 92, wide ones between -320 and 380, so values below 0 and
      // above 255 both occur.
      s[i] = static_cast<std::int16_t>(shade + (torus_like ? in(0, 12) : in(-300, 300)));
    }
    set(before);
    Renderer::FillGouraudTriangle(render_test::kTargetSegment, x[0], y[0], x[1], y[1], x[2], y[2],
                                  s[0], s[1], s[2]);
    // Corners 0 and 2 are shared, and this triangle comes second: on common pixels and table rows
    // its values replace the first one's, and the quad form must end with the same ones.
    Renderer::FillGouraudTriangle(render_test::kTargetSegment, x[0], y[0], x[3], y[3], x[2], y[2],
                                  s[0], s[3], s[2]);
    const Drawn expected = drawn();
    set(before);
    fill(render_test::kTargetSegment, x, y, s);
    const Drawn got = drawn();
    ASSERT_TRUE(got.segment == expected.segment) << "round " << round;
    // Compares raw bytes, which relies on an entry being two 32-bit values with no padding, 8
    // bytes in all. Entries the face did not reach must still hold their random start values.
    ASSERT_TRUE(std::memcmp(got.edges.data(), expected.edges.data(), 400 * 8) == 0) << round;
    ASSERT_TRUE(std::memcmp(got.shades.data(), expected.shades.data(), 400 * 8) == 0) << round;
  }
}

TEST_F(GouraudFill, AFaceIsItsTwoTriangles) {
  ExpectQuadsAsTwoTriangles(Renderer::FillGouraudQuad);
}

TEST_F(GouraudFill, TheAvx2FaceIsItsTwoTriangles) {
  // Leaves before the AVX2 form is called, as a processor without these instructions could not run
  // it.
  if (!Renderer::HasAvx2Walk()) GTEST_SKIP() << "this processor has no AVX2";
  ExpectQuadsAsTwoTriangles(Renderer::FillGouraudQuadAvx2);
}

}  // namespace
