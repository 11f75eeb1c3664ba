#include "pc/memory.h"
#include "render/triangle_fill.h"
#include "screen_rows.h"
#include "span_vectors.h"
#include "triangle_setup.h"

namespace Renderer {

TEdgePair FlatEdgeTable[kEdgeTableRows];

namespace {

// Points sorted and adjusted so that y1 < y2 < y3.
void ScanFlatTriangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      std::int32_t x3, std::int32_t y3, std::int32_t colour, std::uint16_t target) {
  const std::int32_t m12 = Slope(x1, x2, y2 - y1);
  const std::int32_t m23 = Slope(x2, x3, y3 - y2);
  const std::int32_t m13 = Slope(x1, x3, y3 - y1);

  // Each accumulator is advanced before it is stored, so entry e belongs to row y1 + e + 1;
  // the short edge runs on from where the upper part left it.
  std::int32_t L = pc::fix16(x1);
  std::int32_t S = L;
  int rows = 0;
  for (std::int32_t n = y2 - y1; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m13);
    S = pc::add32(S, m12);
    FlatEdgeTable[rows++] = {L, S};
  }
  for (std::int32_t n = y3 - y2; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m13);
    S = pc::add32(S, m23);
    FlatEdgeTable[rows++] = {L, S};
  }

  // Row y1 + e is filled with the positions of entry e.
  std::uint8_t* segment = pc::FarPtr{target, 0}.segment_base();
  const auto value = static_cast<std::uint8_t>(colour);
  std::uint16_t row = RowOffset(y1);
  for (int e = 0; e < rows; ++e, row = static_cast<std::uint16_t>(row + 320)) {
    std::int16_t left = pc::fix16_int(FlatEdgeTable[e].longEdge);
    std::int16_t right = pc::fix16_int(FlatEdgeTable[e].shortEdge);
    if (left > right) std::swap(left, right);
    WriteSpan(segment, static_cast<std::uint16_t>(row + left), right - left + 1, value);
  }
}

// Spans lie within one column left of the leftmost point and the rightmost point, so on these
// rows and columns every byte the screen passes reach lies inside the segment. The longest span
// the triangle can have, x_max - x_min + 2, or 0 when it is not on the screen.
std::int32_t OnScreenWidth(const TSortedPoint& p1, const TSortedPoint& p2, const TSortedPoint& p3) {
  const std::int32_t x_min = Min3(p1.x, p2.x, p3.x), x_max = Max3(p1.x, p2.x, p3.x);
  const bool fits = p1.y >= 0 && p3.y <= 200 && x_min >= 1 && x_max <= 319;
  return fits ? x_max - x_min + 2 : 0;
}

}  // namespace

void FillFlatTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t colour) {
  const auto [p1, p2, p3] = SortAndAdjust(x1, y1, 0, x2, y2, 0, x3, y3, 0);
  const std::int32_t widest = OnScreenWidth(p1, p2, p3);
  if (widest == 0) {
    ScanFlatTriangle(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, colour, target);
    return;
  }
  const TEdgeSlopes x = {Slope(p1.x, p3.x, p3.y - p1.y), Slope(p1.x, p2.x, p2.y - p1.y),
                         Slope(p2.x, p3.x, p3.y - p2.y)};
  const int count = WalkScreenEdges<false>(p1, p2, p3, x, {}, FlatEdgeTable, nullptr);
  TScreenRows rows;
  FindScreenRows<false>(320 * p1.y, count, FlatEdgeTable, nullptr, rows);
  WriteScreenTriangle<false>(pc::FarPtr{target, 0}.segment_base(), count, rows, widest,
                             Splat16(static_cast<std::uint8_t>(colour)));
}

}  // namespace Renderer
