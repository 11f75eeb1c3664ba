// The 256-colour palette that a VGA BIOS loads when it sets mode 13h.
#include <array>
#include <cstdint>

#include "pc/display.h"

namespace pc {

namespace {

using Palette = std::array<std::uint8_t, 768>;

constexpr std::uint8_t kTextColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

constexpr std::uint8_t kGreyRamp[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                        28, 32, 36, 40, 45, 50, 56, 63};

// Nine hue circles: brightness high, medium, low, each at full, middle and pale saturation,
// given by the five component levels each circle steps through.
constexpr std::uint8_t kCircleLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

// One circle: blue -> magenta -> red -> yellow -> green -> cyan -> toward blue, four steps a
// leg; each entry names the level (0..4) of red, green and blue.
constexpr std::array<std::array<int, 3>, 24> circle_steps() {
  std::array<std::array<int, 3>, 24> steps{};
  for (int s = 0; s < 4; ++s) {
    steps[0 + s] = {s, 0, 4};
    steps[4 + s] = {4, 0, 4 - s};
    steps[8 + s] = {4, s, 0};
    steps[12 + s] = {4 - s, 4, 0};
    steps[16 + s] = {0, 4, s};
    steps[20 + s] = {0, 4 - s, 4};
  }
  return steps;
}

constexpr Palette build() {
  Palette p{};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) p[i * 3 + c] = kTextColours[i][c];
  }
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) p[(16 + i) * 3 + c] = kGreyRamp[i];
  }
  constexpr auto steps = circle_steps();
  for (int circle = 0; circle < 9; ++circle) {
    for (int s = 0; s < 24; ++s) {
      const int entry = 32 + circle * 24 + s;
      for (int c = 0; c < 3; ++c) p[entry * 3 + c] = kCircleLevels[circle][steps[s][c]];
    }
  }
  return p;  // 248..255 stay black
}

constexpr Palette kDefault = build();

}  // namespace

const std::array<std::uint8_t, 768>& default_vga_palette() {
  return kDefault;
}

}  // namespace pc
