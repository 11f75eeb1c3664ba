// One row of a Gouraud triangle: the shade starts from the long edge's and moves one palette
// step per pixel toward the short edge's, written through a segment with wrapping offsets.
#pragma once

#include <cstdint>

#include "pc/fixed_width.h"

namespace Renderer {

// The rule, pixel by pixel: step v one palette index toward t (down when it is already there),
// then write it. Used where the span wraps around the segment or v can wrap past -32768.
inline void StepShadeSpan(std::uint8_t* segment, std::uint16_t offset, std::int32_t count,
                          std::int16_t v, std::int16_t t) {
  for (std::int32_t i = 0; i < count; ++i) {
    v = v < t ? pc::add16(v, 1) : pc::sub16(v, 1);
    segment[static_cast<std::uint16_t>(offset + i)] = static_cast<std::uint8_t>(v);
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
  const std::int32_t step = v < t ? 1 : -1;
  std::int32_t ramp = (static_cast<std::int32_t>(t) - v) * step;
  if (ramp > count) ramp = count;
  std::int32_t shade = v;
  for (std::int32_t i = 0; i < ramp; ++i) {
    shade += step;
    p[i] = static_cast<std::uint8_t>(shade);
  }
  const auto below = static_cast<std::uint8_t>(t - 1);
  const auto at = static_cast<std::uint8_t>(t);
  for (std::int32_t i = ramp; i < count; ++i) p[i] = ((i - ramp) & 1) ? at : below;
}

}  // namespace Renderer
