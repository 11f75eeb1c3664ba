#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "shade_span.h"

namespace {

// The closed-form span (a ramp, then alternation) against the pixel-by-pixel rule, on random
// starts, targets, lengths and offsets, including spans that wrap around the segment and the
// target -32768, below which the 16-bit shade wraps.
TEST(ShadeSpan, ClosedFormFollowsTheStepRule) {
  std::mt19937 random(386);
  std::vector<std::uint8_t> fast(0x10000), slow(0x10000);
  const std::vector<std::int16_t> specials = {0,        1, -1, 255, 256, INT16_MIN, INT16_MIN + 1,
                                              INT16_MAX};
  for (int round = 0; round < 20000; ++round) {
    const bool near = round % 2 == 0;
    auto shade = [&]() -> std::int16_t {
      if (round % 5 == 0) return specials[random() % specials.size()];
      return static_cast<std::int16_t>(near ? static_cast<int>(random() % 80) - 10
                                            : static_cast<int>(random() % 65536) - 32768);
    };
    const std::int16_t v = shade(), t = shade();
    const std::int32_t count = round % 7 == 0 ? static_cast<std::int32_t>(random() % 65536) + 1
                                              : static_cast<std::int32_t>(random() % 330) + 1;
    const auto offset =
        static_cast<std::uint16_t>(round % 3 == 0 ? 65536 - random() % 200 : random() % 65536);
    Renderer::WriteShadeSpan(fast.data(), offset, count, v, t);
    Renderer::StepShadeSpan(slow.data(), offset, count, v, t);
    ASSERT_EQ(fast, slow) << "v " << v << " t " << t << " count " << count << " offset " << offset;
  }
}

}  // namespace
