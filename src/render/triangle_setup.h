// What both triangle fillers share: sorting the points by row, making every edge at least one
// row high, edge slopes, and writing spans through a segment with wrapping 16-bit offsets.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "pc/fixed_width.h"

namespace Renderer {

struct TSortedPoint {
  std::int32_t x, y, shade;
};

// Three compare-and-swap steps (2-3, 1-2, 2-3), swapping only on a strictly greater row, so
// points on one row keep their argument order: a stable sort by row. Each point is packed into
// one key that orders by row and then by argument position, so the steps are a minimum and a
// maximum each and the sort has no branches to mispredict. Then a flat top gains a row above
// it and a flat bottom a row below it, leaving y1 < y2 < y3.
struct TSortedTriangle {
  TSortedPoint p1, p2, p3;
};

inline std::uint64_t RowKey(std::int16_t x, std::int16_t y, std::int16_t shade,
                            std::uint64_t position) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(y) ^ 0x8000u) << 48 |
         position << 32 | static_cast<std::uint64_t>(static_cast<std::uint16_t>(x)) << 16 |
         static_cast<std::uint16_t>(shade);
}

inline TSortedPoint FromRowKey(std::uint64_t key) {
  return {static_cast<std::int16_t>(key >> 16), static_cast<std::int32_t>(key >> 48) - 0x8000,
          static_cast<std::int16_t>(key)};
}

inline TSortedTriangle SortAndAdjust(std::int16_t x1, std::int16_t y1, std::int16_t s1,
                                     std::int16_t x2, std::int16_t y2, std::int16_t s2,
                                     std::int16_t x3, std::int16_t y3, std::int16_t s3) {
  std::uint64_t k1 = RowKey(x1, y1, s1, 1), k2 = RowKey(x2, y2, s2, 2), k3 = RowKey(x3, y3, s3, 3);
  auto order = [](std::uint64_t& a, std::uint64_t& b) {
    const std::uint64_t low = a < b ? a : b;
    b = a < b ? b : a;
    a = low;
  };
  order(k2, k3);
  order(k1, k2);
  order(k2, k3);
  TSortedTriangle t{FromRowKey(k1), FromRowKey(k2), FromRowKey(k3)};
  t.p1.y -= t.p1.y == t.p2.y;
  t.p3.y += t.p2.y == t.p3.y;
  return t;
}

// (difference * 65536) div rows, truncating toward zero; rows is always positive here.
inline std::int32_t Slope(std::int32_t from, std::int32_t to, std::int32_t rows) {
  return pc::fix16(to - from) / rows;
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
