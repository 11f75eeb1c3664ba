// Triangles wholly on the 320 x 200 screen, for both fillers, in three passes: the edge walk
// into the tables, where each row goes (from the tables, four rows at a time), then the rows,
// written sixteen or thirty-two bytes at a time. Here no sum can wrap and every value stays far
// from the 16-bit limits, so integer parts are plain shifts; the triangle has at most 200 rows, and
// every byte that a row's writes reach (32 from its first pixel) lies inside the segment.
//
// No pass makes a choice per row: a triangle's spans are all at most 16, all at most 32, or
// longer.
#pragma once

#include <cstdint>
#include <cstring>

#include "pc/fixed_width.h"
#include "render/triangle_fill.h"
#include "span_vectors.h"
#include "triangle_setup.h"

namespace Renderer {

// Rows a triangle on the screen has at most (y1 >= 0, y3 <= 200).
inline constexpr int kScreenRows = 200;

using TInt4 = std::int32_t __attribute__((vector_size(16)));

// The long edge's slope and the two short edges' (top to middle, middle to bottom), 16.16.
struct TEdgeSlopes {
  std::int32_t longEdge, upper, lower;
};

// Each row's first byte in the segment, where its mask starts in kShadeSteps.spanMask
// (32 - its length), its step-table row (against the row for distance 0) and its start shade's
// splat; in whole groups of four rows.
struct TScreenRows {
  alignas(16) std::int32_t first[kScreenRows + 4];
  alignas(16) std::int32_t mask[kScreenRows + 4];
  alignas(16) std::int32_t steps[kScreenRows + 4];
  alignas(16) std::int32_t start[kScreenRows + 4];
};

inline void Store4(std::int32_t* p, TInt4 v) {
  std::memcpy(p, &v, 16);
}

inline TInt4 LoadPairs(const TEdgePair* p) {
  TInt4 v;
  std::memcpy(&v, p, 16);
  return v;
}

// The rule's edge walk of a triangle on the screen (points sorted and adjusted, y1 >= 0,
// y3 <= 200) into xTable and, with kShaded, shadeTable: the long and short edges' x and shade
// side by side, the first half going to the x table, the second to the shade table.
template <bool kShaded>
int WalkScreenEdges(const TSortedPoint& p1, const TSortedPoint& p2, const TSortedPoint& p3,
                    const TEdgeSlopes& x, const TEdgeSlopes& shade, TEdgePair* xTable,
                    TEdgePair* shadeTable) {
  TInt4 at = {pc::fix16(p1.x), pc::fix16(p1.x), pc::fix16(p1.shade), pc::fix16(p1.shade)};
  const TInt4 upper = {x.longEdge, x.upper, shade.longEdge, shade.upper};
  const TInt4 lower = {x.longEdge, x.lower, shade.longEdge, shade.lower};
  auto store = [&](int e) {
    std::memcpy(&xTable[e], &at, 8);
    if constexpr (kShaded) std::memcpy(&shadeTable[e], reinterpret_cast<const char*>(&at) + 8, 8);
  };
  int e = 0;
  for (; e < p2.y - p1.y; ++e) {
    at += upper;
    store(e);
  }
  for (; e < p3.y - p1.y; ++e) {
    at += lower;
    store(e);
  }
  return e;
}

// Where rows 0..count - 1 go, from row `top` (its offset in the segment) on, worked out from
// the tables four rows at a time. The last group reads table entries past the triangle (stale,
// inside the tables); its rows past the triangle are never written.
template <bool kShaded>
void FindScreenRows(std::int32_t top, int count, const TEdgePair* xTable,
                    const TEdgePair* shadeTable, TScreenRows& rows) {
  TInt4 offset = TInt4{0, 320, 640, 960} + top;
  for (int e = 0; e < count; e += 4, offset += 4 * 320) {
    const TInt4 x01 = LoadPairs(xTable + e), x23 = LoadPairs(xTable + e + 2);
    const TInt4 a = __builtin_shufflevector(x01, x23, 0, 2, 4, 6) >> 16;
    const TInt4 b = __builtin_shufflevector(x01, x23, 1, 3, 5, 7) >> 16;
    const TInt4 a_left = a < b;
    const TInt4 left = (a & a_left) | (b & ~a_left);
    Store4(rows.first + e, offset + left);
    Store4(rows.mask + e, 31 - (a + b - left - left));
    if constexpr (kShaded) {
      const TInt4 s01 = LoadPairs(shadeTable + e), s23 = LoadPairs(shadeTable + e + 2);
      const TInt4 v = __builtin_shufflevector(s01, s23, 0, 2, 4, 6) >> 16;
      const TInt4 t = __builtin_shufflevector(s01, s23, 1, 3, 5, 7) >> 16;
      Store4(rows.steps + e, (t - v) * kStepRowBytes);
      Store4(rows.start + e, (v & 0xFF) * 16);
    }
  }
}

// The rows of a triangle whose spans are all at most kBytes (16 or 32) long, each written as
// whole sixteen-byte words that keep the bytes past the span: the step-table slice plus the
// start shade, or the colour.
template <bool kShaded, int kBytes>
void WriteScreenRows(std::uint8_t* segment, int count, const TScreenRows& rows, TBytes16 colour) {
  const std::uint8_t* steps = StepRow(0);
  for (int e = 0; e < count; ++e) {
    std::uint8_t* p = segment + rows.first[e];
    const std::uint8_t* mask = kShadeSteps.spanMask + rows.mask[e];
    const std::uint8_t* source = steps;
    TBytes16 start = colour;
    if constexpr (kShaded) {
      source += rows.steps[e];
      start = Load16(kShadeSteps.splat[0] + rows.start[e]);
    }
    for (int i = 0; i < kBytes; i += 16) {
      const TBytes16 bytes = kShaded ? Load16(source + i) + start : colour;
      const TBytes16 old = Load16(p + i);
      Store16(p + i, old ^ ((old ^ bytes) & Load16(mask + i)));
    }
  }
}

// Rows of any length (with kShaded at most kStepSpanMax).
template <bool kShaded>
void WriteLongScreenRows(std::uint8_t* segment, int count, const TScreenRows& rows,
                         TBytes16 colour) {
  const std::uint8_t* steps = StepRow(0);
  for (int e = 0; e < count; ++e) {
    std::uint8_t* p = segment + rows.first[e];
    const std::int32_t length = 32 - rows.mask[e];
    if constexpr (kShaded) {
      WriteSpan16(p, steps + rows.steps[e], Load16(kShadeSteps.splat[0] + rows.start[e]), length);
    } else {
      WriteColour16(p, colour, length);
    }
  }
}

// The rows, by the longest span they can have: x_max - x_min + 2.
template <bool kShaded>
void WriteScreenTriangle(std::uint8_t* segment, int count, const TScreenRows& rows,
                         std::int32_t widest, TBytes16 colour) {
  if (widest <= 16) {
    WriteScreenRows<kShaded, 16>(segment, count, rows, colour);
  } else if (widest <= 32) {
    WriteScreenRows<kShaded, 32>(segment, count, rows, colour);
  } else {
    WriteLongScreenRows<kShaded>(segment, count, rows, colour);
  }
}

inline std::int32_t Min3(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t ab = a < b ? a : b;
  return ab < c ? ab : c;
}
inline std::int32_t Max3(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t ab = a < b ? b : a;
  return ab < c ? c : ab;
}

}  // namespace Renderer
