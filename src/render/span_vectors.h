// Short spans written sixteen bytes at a time: a Gouraud row is a fixed pattern of shade steps
// (it depends only on how far the target lies from the start) plus the start, so it comes from
// a table; a flat row is one colour. Used where a triangle lies wholly inside the 320 x 200
// screen, so that the sixteen bytes from any of a span's pixels on lie inside the segment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Renderer {

using TBytes16 = std::uint8_t __attribute__((vector_size(16)));

inline TBytes16 Load16(const std::uint8_t* p) {
  TBytes16 v;
  std::memcpy(&v, p, 16);
  return v;
}
inline void Store16(std::uint8_t* p, TBytes16 v) {
  std::memcpy(p, &v, 16);
}

// Longest span and largest distance from start to target that the step table covers.
inline constexpr int kStepSpanMax = 64;
inline constexpr int kStepDistanceMax = 64;
inline constexpr int kStepRowShift = 7;
inline constexpr int kStepRowBytes = 1 << kStepRowShift;
static_assert(kStepRowBytes >= kStepSpanMax + 16);

struct TShadeStepTable {
  // steps[d + kStepDistanceMax][i]: pixel i of a span whose start is 0 and whose target is d,
  // stepped by the rule (one step toward the target, down when already there), as a byte.
  // Rows are kStepRowBytes long so that a row is found with a shift.
  alignas(16) std::uint8_t steps[2 * kStepDistanceMax + 1][kStepRowBytes];
  // splat[b]: sixteen bytes b.
  alignas(16) std::uint8_t splat[256][16];
  // leading[n]: 0xFF in lanes 0..n, 0 in the rest.
  alignas(16) std::uint8_t leading[16][16];
  constexpr TShadeStepTable() : steps(), splat(), leading() {
    for (int d = -kStepDistanceMax; d <= kStepDistanceMax; ++d) {
      int v = 0;
      for (int i = 0; i < kStepRowBytes; ++i) {
        v = v < d ? v + 1 : v - 1;
        steps[d + kStepDistanceMax][i] = static_cast<std::uint8_t>(v & 0xFF);
      }
    }
    for (int b = 0; b < 256; ++b) {
      for (int i = 0; i < 16; ++i) splat[b][i] = static_cast<std::uint8_t>(b);
    }
    for (int n = 0; n < 16; ++n) {
      for (int i = 0; i <= n; ++i) leading[n][i] = 0xFF;
    }
  }
};
inline constexpr TShadeStepTable kShadeSteps{};

// The step row for target - start = d, given as d + kStepDistanceMax (0..2 * kStepDistanceMax).
inline const std::uint8_t* StepRow(std::uint32_t d_plus_max) {
  return &kShadeSteps.steps[0][0] + static_cast<std::size_t>(d_plus_max) * kStepRowBytes;
}

inline TBytes16 Splat16(std::uint8_t b) {
  return Load16(kShadeSteps.splat[b]);
}

// The bytes p[0..last] (last below kStepSpanMax) from source[0..last] + add, sixteen at a time
// and the rest under a mask; the sixteen bytes from the last part's start must be readable at p
// and at source, and the bytes past the span keep their values.
inline void WriteSpan16(std::uint8_t* p, const std::uint8_t* source, TBytes16 add,
                        std::size_t last) {
  for (; last >= 16; last -= 16, p += 16, source += 16) {
    Store16(p, Load16(source) + add);
  }
  const TBytes16 old = Load16(p);
  Store16(p, old ^ ((old ^ (Load16(source) + add)) & Load16(kShadeSteps.leading[last])));
}

// The bytes p[0..last] in colour, the same way.
inline void WriteColour16(std::uint8_t* p, TBytes16 colour, std::size_t last) {
  for (; last >= 16; last -= 16, p += 16) Store16(p, colour);
  const TBytes16 old = Load16(p);
  Store16(p, old ^ ((old ^ colour) & Load16(kShadeSteps.leading[last])));
}

}  // namespace Renderer
