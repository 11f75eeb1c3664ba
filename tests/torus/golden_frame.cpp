/*
 * Compares video memory and the DAC with a stored indexed PNG, which update mode first rewrites
 * from the current screen, so that a fresh picture is read back and checked as well.
 */
#include "golden_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "pc/display.h"
#include "pc/memory.h"
#include "png/png_image.h"

namespace torus_test {

void ExpectScreenIsGolden(const std::string& name) {
  const std::string path = std::string(TORUS_GOLDEN_DIR) + "/" + name + ".png";
  const std::uint8_t* screen = pc::kVideoMemory.host();
  const std::array<std::uint8_t, 768> dac = pc::dac();
  if (const char* update = std::getenv("BRAMBLIX_UPDATE_GOLDEN"); update && *update == '1') {
    std::string why;
    ASSERT_TRUE(png::write_indexed_png(path, screen, dac, why)) << why;
  }

  std::array<std::uint8_t, 64000> pixels{};
  std::array<std::uint8_t, 768> palette8{};
  ASSERT_TRUE(png::read_indexed_png(path, pixels, palette8))
      << path << " is missing or not an indexed PNG (BRAMBLIX_UPDATE_GOLDEN=1 writes it)";
  int differing = 0;
  for (int offset = 0; offset < 64000; ++offset) {
    if (screen[offset] == pixels[offset]) continue;
    // Only the first five differing pixels are reported one by one; the count goes on for the
    // total below.
    if (differing++ < 5) {
      ADD_FAILURE() << name << ": pixel (" << offset % 320 << ", " << offset / 320 << ") is "
                    << int{screen[offset]} << ", the golden frame has " << int{pixels[offset]};
    }
  }
  EXPECT_EQ(differing, 0) << name << ": pixels that differ from " << path;
  // The PNG's palette holds each 6-bit DAC value v as (v << 2) | (v >> 4).
  for (int i = 0; i < 768; ++i) {
    // The shift drops the two copied bits: 33 is stored as 132 | 2 = 134, and 134 >> 2 is 33
    // again.
    ASSERT_EQ(dac[i], palette8[i] >> 2)
        << name << ": DAC entry " << i / 3 << ", component " << i % 3;
  }
}

}  // namespace torus_test
