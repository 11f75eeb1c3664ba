// The palette both torus programs load below entry 128, over the mode's default palette: a
// copper ramp for the torus (entries 0..63) and a grey ramp for the ring (64..127).
#pragma once

#include <array>
#include <cstdint>

#include "pc/display.h"

namespace torus_test {

inline std::array<std::uint8_t, 768> RampsOverDefaultPalette() {
  std::array<std::uint8_t, 768> palette = pc::default_vga_palette();
  for (int i = 0; i < 64; ++i) {
    const std::array<int, 3> copper = {i * 56 / 64, i * 33 / 64, i * 23 / 64};
    for (int c = 0; c < 3; ++c) {
      palette[3 * i + c] = static_cast<std::uint8_t>(copper[c]);
      palette[3 * (64 + i) + c] = static_cast<std::uint8_t>(i / 2 + 31);
    }
  }
  return palette;
}

}  // namespace torus_test
