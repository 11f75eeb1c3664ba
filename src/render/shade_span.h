// One row of a Gouraud triangle: the shade starts from the long edge's and moves one palette
// step per pixel toward the short edge's, written through a segment with wrapping offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pc/fixed_width.h"

namespace Renderer {

// The rule, pixel by pixel: step v one palette index toward t (down when it is already there),
// then write it. Used where the span wraps around the segment, where v can wrap past -32768,
// and for ramps longer than the ramp tables.
inline void StepShadeSpan(std::uint8_t* segment, std::uint16_t offset, std::int32_t count,
                          std::int16_t v, std::int16_t t) {
  for (std::int32_t i = 0; i < count; ++i) {
    v = v < t ? pc::add16(v, 1) : pc::sub16(v, 1);
    segment[static_cast<std::uint16_t>(offset + i)] = static_cast<std::uint8_t>(v);
  }
}

// Byte ramps to copy from: ascending[i] = i mod 256, descending[i] = 255 - i mod 256.
struct TRampTables {
  std::uint8_t ascending[512];
  std::uint8_t descending[512];
  constexpr TRampTables() : ascending(), descending() {
    for (int i = 0; i < 512; ++i) {
      ascending[i] = static_cast<std::uint8_t>(i & 0xFF);
      descending[i] = static_cast<std::uint8_t>(255 - (i & 0xFF));
    }
  }
};
inline constexpr TRampTables kRamps{};

// count bytes alternating first, second, first, ... in whole 8-byte words (little-endian);
// the last word overlaps the one before it with the phase that its offset needs.
inline void WriteAlternating(std::uint8_t* p, std::int32_t count, std::uint8_t first,
                             std::uint8_t second) {
  const std::uint64_t pair = first | static_cast<std::uint64_t>(second) << 8;
  const std::uint64_t even = pair * 0x0001000100010001ull;
  const std::uint64_t phase[2] = {even, (even << 8) | (even >> 56)};
  if (count >= 8) {
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8) std::memcpy(p + i, &phase[0], 8);
    if (i < count) std::memcpy(p + count - 8, &phase[(count - 8) & 1], 8);
    return;
  }
  if (count >= 4) {
    std::memcpy(p, &phase[0], 4);
    std::memcpy(p + count - 4, &phase[(count - 4) & 1], 4);
  } else if (count >= 2) {
    std::memcpy(p, &phase[0], 2);
    std::memcpy(p + count - 2, &phase[(count - 2) & 1], 2);
  } else if (count == 1) {
    p[0] = first;
  }
}

// n bytes from src to dst in whole words, the last word overlapping the one before it; both
// ranges hold at least n bytes.
inline void CopyBytes(std::uint8_t* dst, const std::uint8_t* src, std::int32_t n) {
  if (n >= 8) {
    std::int32_t i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(dst + i, src + i, 8);
    if (i < n) std::memcpy(dst + n - 8, src + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(dst, src, 4);
    std::memcpy(dst + n - 4, src + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(dst, src, 2);
    std::memcpy(dst + n - 2, src + n - 2, 2);
  } else if (n == 1) {
    dst[0] = src[0];
  }
}

// The same span in closed form: a ramp of |t - v| pixels that ends on t, then t - 1, t,
// t - 1, ... for the rest.
inline void WriteShadeSpan(std::uint8_t* segment, std::uint16_t offset, std::int32_t count,
                           std::int16_t v, std::int16_t t) {
  if (offset + count > 0x10000 || t == INT16_MIN) {
    StepShadeSpan(segment, offset, count, v, t);
    return;
  }
  std::uint8_t* p = segment + offset;
  const std::int32_t difference = static_cast<std::int32_t>(t) - v;
  std::int32_t ramp = difference >= 0 ? difference : -difference;
  if (ramp > count) ramp = count;
  if (ramp > 256) {
    StepShadeSpan(segment, offset, count, v, t);
    return;
  }
  if (difference > 0) {
    CopyBytes(p, kRamps.ascending + ((v + 1) & 0xFF), ramp);
  } else {
    CopyBytes(p, kRamps.descending + (255 - ((v - 1) & 0xFF)), ramp);
  }
  WriteAlternating(p + ramp, count - ramp, static_cast<std::uint8_t>(t - 1),
                   static_cast<std::uint8_t>(t));
}

}  // namespace Renderer
