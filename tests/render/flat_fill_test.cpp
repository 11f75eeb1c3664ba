/*
 * Draws small flat triangles into the test segment and compares the pixels with spans written out
 * by hand. Each case gives the colour, the first row and one span per row; the loop turns these
 * into expected rows and requires that nothing else was drawn. The cases pin down the rounding and
 * the edge rows, so a change of one column or row fails.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "render/triangle_fill.h"
#include "test_segment.h"

namespace {

using render_test::ExpectedRow;
using render_test::Span;

struct FlatCase {
  const char* what;
  // x1, y1, x2, y2, x3, y3, in the order passed to the filler. The order matters: swapping the
  // first two points of the first case changes its top span from 10..20 to 10..19.
  std::array<int16_t, 6> points;
  int16_t colour;
  // With a flat top this is one row above the points, 9 for y = 10; a single top corner at y = 10
  // starts on row 10 itself.
  int first_row;
  std::vector<std::pair<int, int>> spans;  // left, right of each row from first_row on
};

class FlatFill : public render_test::FillerTest {};

TEST_F(FlatFill, ExampleTriangles) {
  const std::vector<FlatCase> cases = {
      {"flat top gains a row above",
       {10, 10, 20, 10, 15, 20},
       5,
       9,
       {{10, 20},
        {10, 19},
        {11, 19},
        {11, 18},
        {12, 18},
        {12, 17},
        {13, 17},
        {13, 16},
        {14, 16},
        {14, 15},
        {14, 15}}},
      {"same row, other argument order",
       {20, 10, 10, 10, 15, 20},
       5,
       9,
       {{10, 19},
        {10, 19},
        {11, 18},
        {11, 18},
        {12, 17},
        {12, 17},
        {13, 16},
        {13, 16},
        {14, 15},
        {14, 15},
        {15, 15}}},
      {"top row filled, bottom row not",
       {10, 10, 20, 15, 10, 20},
       7,
       10,
       {{10, 12},
        {10, 14},
        {10, 16},
        {10, 18},
        {10, 20},
        {10, 18},
        {10, 16},
        {10, 14},
        {10, 12},
        {10, 10}}},
      // m12 = 21845 reaches only 10 + 65535/65536 at the middle point.
      {"last row one column left of the leftmost point",
       {10, 10, 11, 13, 10, 14},
       9,
       10,
       {{10, 10}, {10, 10}, {10, 10}, {9, 10}}},
      {"all on one row", {10, 50, 30, 50, 20, 50}, 3, 49, {{15, 30}, {20, 20}}},
      {"three equal points; colour 300 writes 44",
       {100, 100, 100, 100, 100, 100},
       300,
       99,
       {{100, 100}, {100, 100}}},
      {"vertical sliver", {5, 5, 5, 8, 5, 6}, 1, 5, {{5, 5}, {5, 5}, {5, 5}}},
  };
  for (const FlatCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework runs SetUp once per test, not per case; without this call the pixels of the
    // previous triangle would count as stray writes.
    SetUp();
    const auto& p = c.points;
    Renderer::FillFlatTriangle(render_test::kTargetSegment, p[0], p[1], p[2], p[3], p[4], p[5],
                               c.colour);
    std::vector<ExpectedRow> rows;
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
      rows.push_back(Span(c.first_row + static_cast<int>(i), c.spans[i].first, c.spans[i].second,
                          c.colour & 0xFF));
    }
    render_test::ExpectOnlyRows(Segment(), rows);
  }
}

}  // namespace
