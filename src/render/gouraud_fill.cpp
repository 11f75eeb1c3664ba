#include <algorithm>

#include "gouraud_walk.h"
#include "pc/memory.h"
#include "render/triangle_fill.h"
#include "shade_span.h"
#include "span_vectors.h"
#include "triangle_setup.h"

namespace Renderer {

TEdgePair GouraudEdgeTable[kEdgeTableRows];
TEdgePair GouraudShadeTable[kEdgeTableRows];

namespace {

struct TGouraudSlopes {
  std::int32_t m12, m23, m13, g12, g13, g23;
};

// Points sorted and adjusted so that y1 < y2 < y3.
template <std::int32_t (*SlopeOf)(std::int32_t, std::int32_t, std::int32_t)>
TGouraudSlopes SlopesOf(const TSortedPoint& p1, const TSortedPoint& p2, const TSortedPoint& p3) {
  // Shades are divided by the row difference plus one, so along an edge they never quite
  // reach the next point's shade.
  return {SlopeOf(p1.x, p2.x, p2.y - p1.y),
          SlopeOf(p2.x, p3.x, p3.y - p2.y),
          SlopeOf(p1.x, p3.x, p3.y - p1.y),
          SlopeOf(p1.shade, p2.shade, p2.y - p1.y + 1),
          SlopeOf(p1.shade, p3.shade, p3.y - p1.y + 1),
          SlopeOf(p2.shade, p3.shade, p3.y - p2.y + 1)};
}

// Any triangle: the edges are stepped into the tables first, then each row is written through
// 16-bit offsets that wrap inside the segment.
void ScanGouraudTriangle(const TSortedPoint& p1, const TSortedPoint& p2, const TSortedPoint& p3,
                         std::uint16_t target) {
  const TGouraudSlopes m = SlopesOf<Slope>(p1, p2, p3);
  std::int32_t L = pc::fix16(p1.x);
  std::int32_t S = L;
  std::int32_t LS = pc::fix16(p1.shade);
  std::int32_t SS = LS;
  int rows = 0;
  for (std::int32_t n = p2.y - p1.y; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m.m13);
    S = pc::add32(S, m.m12);
    GouraudEdgeTable[rows] = {L, S};
    LS = pc::add32(LS, m.g13);
    SS = pc::add32(SS, m.g12);
    GouraudShadeTable[rows++] = {LS, SS};
  }
  for (std::int32_t n = p3.y - p2.y; n > 0 && rows < kEdgeTableRows; --n) {
    L = pc::add32(L, m.m13);
    S = pc::add32(S, m.m23);
    GouraudEdgeTable[rows] = {L, S};
    LS = pc::add32(LS, m.g13);
    SS = pc::add32(SS, m.g23);
    GouraudShadeTable[rows++] = {LS, SS};
  }

  // Every span starts at its left end from the long edge's shade, whichever side that edge
  // lies on.
  std::uint8_t* segment = pc::FarPtr{target, 0}.segment_base();
  std::uint16_t row = RowOffset(p1.y);
  for (int e = 0; e < rows; ++e, row = static_cast<std::uint16_t>(row + 320)) {
    std::int16_t left = pc::fix16_int(GouraudEdgeTable[e].longEdge);
    std::int16_t right = pc::fix16_int(GouraudEdgeTable[e].shortEdge);
    if (left > right) std::swap(left, right);
    WriteShadeSpan(segment, static_cast<std::uint16_t>(row + left), right - left + 1,
                   pc::fix16_int(GouraudShadeTable[e].longEdge),
                   pc::fix16_int(GouraudShadeTable[e].shortEdge));
  }
}

// Looked up once: the walk runs for most triangles of every frame.
enum class TWalkForm { kPortable, kAvx2, kMasked };
const TWalkForm kWalkForm = HasMaskedWalk() ? TWalkForm::kMasked
                            : HasAvx2Walk() ? TWalkForm::kAvx2
                                            : TWalkForm::kPortable;

// The smallest and the largest of three, as selects rather than branches.
std::int32_t Min3(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t ab = a < b ? a : b;
  return ab < c ? ab : c;
}
std::int32_t Max3(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t ab = a < b ? b : a;
  return ab < c ? c : ab;
}

// Whether the triangle lies where WalkOnScreen may draw it. Spans lie within one column left
// of the leftmost point and the rightmost point; the long edge's shade stays between the
// smallest and the largest shade, the short edges' within one shade range beyond them.
bool OnScreen(const TSortedPoint& p1, const TSortedPoint& p2, const TSortedPoint& p3) {
  const std::int32_t x_min = Min3(p1.x, p2.x, p3.x), x_max = Max3(p1.x, p2.x, p3.x);
  const std::int32_t s_min = Min3(p1.shade, p2.shade, p3.shade);
  const std::int32_t s_max = Max3(p1.shade, p2.shade, p3.shade);
  return p1.y >= 0 && p3.y <= 200 && x_min >= 1 && x_max <= 319 &&
         x_max - x_min + 2 <= kStepSpanMax && s_min >= -16384 && s_max <= 16383 &&
         2 * (s_max - s_min) <= kStepDistanceMax;
}

}  // namespace

void FillGouraudTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t s1,
                         std::int16_t s2, std::int16_t s3) {
  TSortedPoint p1{x1, y1, s1}, p2{x2, y2, s2}, p3{x3, y3, s3};
  SortAndAdjust(p1, p2, p3);
  if (!OnScreen(p1, p2, p3)) {
    ScanGouraudTriangle(p1, p2, p3, target);
    return;
  }
  // On the screen every difference and row count lies within FastSlope's range.
  const TGouraudSlopes m = SlopesOf<FastSlope>(p1, p2, p3);
  const std::int32_t x = pc::fix16(p1.x), shade = pc::fix16(p1.shade);
  const TGouraudWalk walk = {{x, x, shade, shade},
                             {{m.m13, m.m12, m.g13, m.g12}, {m.m13, m.m23, m.g13, m.g23}},
                             p2.y - p1.y,
                             p3.y - p1.y,
                             pc::FarPtr{target, 0}.segment_base() + 320 * p1.y};
  if (kWalkForm == TWalkForm::kMasked) {
    WalkOnScreenMasked(walk);
  } else if (kWalkForm == TWalkForm::kAvx2) {
    WalkOnScreenAvx2(walk);
  } else {
    WalkOnScreen(walk);
  }
}

}  // namespace Renderer
