#include "pc/memory.h"
#include "render/triangle_fill.h"
#include "shade_span.h"
#include "triangle_setup.h"

namespace Renderer {

TEdgePair GouraudEdgeTable[kEdgeTableRows];
TEdgePair GouraudShadeTable[kEdgeTableRows];

namespace {

// Points sorted and adjusted so that y1 < y2 < y3.
void ScanGouraudTriangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         std::int32_t x3, std::int32_t y3, std::int32_t s1, std::int32_t s2,
                         std::int32_t s3, std::uint16_t target) {
  const std::int32_t m12 = Slope(x1, x2, y2 - y1);
  const std::int32_t m23 = Slope(x2, x3, y3 - y2);
  const std::int32_t m13 = Slope(x1, x3, y3 - y1);
  // Shades are divided by the row difference plus one, so along an edge they never quite
  // reach the next point's shade.
  const std::int32_t g12 = Slope(s1, s2, y2 - y1 + 1);
  const std::int32_t g13 = Slope(s1, s3, y3 - y1 + 1);
  const std::int32_t g23 = Slope(s2, s3, y3 - y2 + 1);

  std::int32_t L = pc::fix16(x1);
  std::int32_t S = L;
  std::int32_t LS = pc::fix16(s1);
  std::int32_t SS = LS;
  int rows = 0;
  for (std::int32_t n = y2 - y1; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m13);
    S = pc::add32(S, m12);
    GouraudEdgeTable[rows] = {L, S};
    LS = pc::add32(LS, g13);
    SS = pc::add32(SS, g12);
    GouraudShadeTable[rows++] = {LS, SS};
  }
  for (std::int32_t n = y3 - y2; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m13);
    S = pc::add32(S, m23);
    GouraudEdgeTable[rows] = {L, S};
    LS = pc::add32(LS, g13);
    SS = pc::add32(SS, g23);
    GouraudShadeTable[rows++] = {LS, SS};
  }

  // Every span starts at its left end from the long edge's shade, whichever side that edge
  // lies on.
  std::uint8_t* segment = pc::FarPtr{target, 0}.segment_base();
  std::uint16_t row = RowOffset(y1);
  for (int e = 0; e < rows; ++e, row = static_cast<std::uint16_t>(row + 320)) {
    std::int16_t left = pc::fix16_int(GouraudEdgeTable[e].longEdge);
    std::int16_t right = pc::fix16_int(GouraudEdgeTable[e].shortEdge);
    if (left > right) std::swap(left, right);
    WriteShadeSpan(segment, static_cast<std::uint16_t>(row + left), right - left + 1,
                   pc::fix16_int(GouraudShadeTable[e].longEdge),
                   pc::fix16_int(GouraudShadeTable[e].shortEdge));
  }
}

}  // namespace

void FillGouraudTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t s1,
                         std::int16_t s2, std::int16_t s3) {
  TSortedPoint p1{x1, y1, s1}, p2{x2, y2, s2}, p3{x3, y3, s3};
  SortAndAdjust(p1, p2, p3);
  ScanGouraudTriangle(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p1.shade, p2.shade, p3.shade, target);
}

}  // namespace Renderer
