// What the display shows in one frame: the mode 13h screen and the DAC, or nothing (a text mode).
// The host samples it at each frame start and hands it to its sinks: the window, a recording.
#pragma once

#include <array>
#include <cstdint>

namespace media {

struct ScreenImage {
  bool graphics = false;                     // mode 13h; otherwise the display shows black
  std::array<std::uint8_t, 64000> pixels{};  // colour indices, row 0 at the top
  std::array<std::uint8_t, 768> dac{};       // 6-bit red, green, blue per entry
};

}  // namespace media
