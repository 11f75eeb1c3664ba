// What both triangle fillers share: sorting the points by row, making every edge at least one
// row high, edge slopes, and writing spans through a segment with wrapping 16-bit offsets.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "pc/fixed_width.h"
#include "reciprocals.h"

namespace Renderer {

struct TSortedPoint {
  std::int32_t x, y, shade;
};

// Three compare-and-swap steps (2-3, 1-2, 2-3), swapping only on a strictly greater row, so
// points on one row keep their argument order. Then a flat top gains a row above it and a
// flat bottom a row below it, leaving y1 < y2 < y3.
inline void SortAndAdjust(TSortedPoint& p1, TSortedPoint& p2, TSortedPoint& p3) {
  if (p2.y > p3.y) std::swap(p2, p3);
  if (p1.y > p2.y) std::swap(p1, p2);
  if (p2.y > p3.y) std::swap(p2, p3);
  if (p1.y == p2.y) --p1.y;
  if (p2.y == p3.y) ++p3.y;
}

// (difference * 65536) div rows, truncating toward zero; rows is always positive here.
inline std::int32_t Slope(std::int32_t from, std::int32_t to, std::int32_t rows) {
  return pc::fix16(to - from) / rows;
}

// Slope for differences of at most 512 and 1..256 rows, by a multiplication: 512 * 65536 * 255
// < 2^36. The table takes the difference's shift into 16.16.
inline constexpr TReciprocals<36, 256, 16> kSlopeReciprocals{};
inline std::int32_t FastSlope(std::int32_t from, std::int32_t to, std::int32_t rows) {
  return kSlopeReciprocals.Divide(to - from, rows);
}

// scale[q] = 65536 * (1 + 2^-40) / q, rounded to a double, for q = 1..256. For 0 < |d| <= 512 the
// product d * scale[q], rounded, exceeds |d| * 65536 / q in magnitude (the bias outweighs both
// roundings), by less than 2^-14 (2^25 times the bias, plus the roundings); a quotient that is
// not whole lies at least 1 / 256 below the next whole number, so the product stays short of it.
// Truncated, the product is (d * 65536) div q: the slope FastSlope gives, got by a multiplication
// that vector lanes do four at a time.
struct TSlopeScales {
  alignas(32) double scale[257];
  constexpr TSlopeScales() : scale() {
    for (int q = 1; q <= 256; ++q) scale[q] = 65536.0 * (1.0 + 0x1p-40) / q;
  }
};
inline constexpr TSlopeScales kSlopeScales{};

// FastSlope by that product, one lane of it.
inline std::int32_t ScaledSlope(std::int32_t from, std::int32_t to, std::int32_t rows) {
  return static_cast<std::int32_t>(static_cast<double>(to - from) * kSlopeScales.scale[rows]);
}

// Offset of the first byte of row y, 320 bytes per row, modulo 65536.
inline std::uint16_t RowOffset(std::int32_t y) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(y) * 320u);
}

// count (1..65536) bytes of one colour from offset on, wrapping inside the segment.
inline void WriteSpan(std::uint8_t* segment, std::uint16_t offset, std::int32_t count,
                      std::uint8_t colour) {
  if (offset + count <= 0x10000) {
    std::memset(segment + offset, colour, static_cast<std::size_t>(count));
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    segment[static_cast<std::uint16_t>(offset + i)] = colour;
  }
}

}  // namespace Renderer
