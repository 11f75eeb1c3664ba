// The setup of a Gouraud triangle that both forms of FillGouraudTriangle share: edge and shade
// slopes, the test for triangles the sixteen-byte walk may draw, and the walk's start.
#pragma once

#include <cstdint>

#include "gouraud_walk.h"
#include "pc/memory.h"
#include "triangle_setup.h"

namespace Renderer {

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

// The smallest and the largest of three, as selects rather than branches.
inline std::int32_t Min3(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t ab = a < b ? a : b;
  return ab < c ? ab : c;
}
inline std::int32_t Max3(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t ab = a < b ? b : a;
  return ab < c ? c : ab;
}

// Whether the triangle lies where WalkOnScreen may draw it. Spans lie within one column left
// of the leftmost point and the rightmost point; the long edge's shade stays between the
// smallest and the largest shade, the short edges' within one shade range beyond them.
inline bool OnScreen(const TSortedPoint& p1, const TSortedPoint& p2, const TSortedPoint& p3) {
  const std::int32_t x_min = Min3(p1.x, p2.x, p3.x), x_max = Max3(p1.x, p2.x, p3.x);
  const std::int32_t s_min = Min3(p1.shade, p2.shade, p3.shade);
  const std::int32_t s_max = Max3(p1.shade, p2.shade, p3.shade);
  return p1.y >= 0 && p3.y <= 200 && x_min >= 1 && x_max <= 319 &&
         x_max - x_min + 2 <= kStepSpanMax && s_min >= -16384 && s_max <= 16383 &&
         2 * (s_max - s_min) <= kStepDistanceMax;
}

// The walk of a triangle for which OnScreen holds. On the screen every difference and row count
// lies within FastSlope's range.
inline TGouraudWalk OnScreenWalk(const TSortedPoint& p1, const TSortedPoint& p2,
                                 const TSortedPoint& p3, std::uint16_t target) {
  const TGouraudSlopes m = SlopesOf<FastSlope>(p1, p2, p3);
  const std::int32_t x = pc::fix16(p1.x), shade = pc::fix16(p1.shade);
  const TGouraudWalk walk = {{x, x, shade, shade},
                             {{m.m13, m.m12, m.g13, m.g12}, {m.m13, m.m23, m.g13, m.g23}},
                             p2.y - p1.y,
                             p3.y - p1.y,
                             pc::FarPtr{target, 0}.segment_base() + 320 * p1.y};
  return walk;
}

// Any triangle, the points in any order: the edges stepped into the tables first, then each row
// written through 16-bit offsets that wrap inside the segment.
void ScanGouraudTriangle(std::uint16_t target, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2, std::int16_t x3, std::int16_t y3, std::int16_t s1,
                         std::int16_t s2, std::int16_t s3);

// FillGouraudTriangle for processors with AVX2, its walk inlined (x86-64 only).
void FillGouraudTriangleAvx2(std::uint16_t target, std::int16_t x1, std::int16_t y1,
                             std::int16_t x2, std::int16_t y2, std::int16_t x3, std::int16_t y3,
                             std::int16_t s1, std::int16_t s2, std::int16_t s3);

// FillGouraudQuad for processors with AVX2 (x86-64 only).
void FillGouraudQuadAvx2(std::uint16_t target, const std::int16_t (&x)[4],
                         const std::int16_t (&y)[4], const std::int16_t (&shade)[4]);

}  // namespace Renderer
