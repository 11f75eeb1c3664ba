// The constant tables behind MCGANEW's built-in palette routines, 256 red, green, blue triples
// each, built from their rules at compile time.
#pragma once

#include <array>
#include <cstdint>

namespace MCGANEW {

using PaletteTable = std::array<std::uint8_t, 768>;

namespace detail {

// The index must stay in 0..255: entry 255 fills bytes 765..767, the last of the table.
constexpr void SetEntry(PaletteTable& t, int i, int r, int g, int b) {
  t[3 * i] = static_cast<std::uint8_t>(r);
  t[3 * i + 1] = static_cast<std::uint8_t>(g);
  t[3 * i + 2] = static_cast<std::uint8_t>(b);
}

// Entry 0 black, entry i grey max(1, i div 4): the lowest entries stay visible.
constexpr PaletteTable GreyRamp() {
  PaletteTable t{};
  for (int i = 1; i < 256; ++i) {
    // Plain division would turn entries 1..3 black; with the floor, entries 1..7 all hold 1, and
    // entry 255 reaches 63, the DAC's maximum.
    const int v = i / 4 < 1 ? 1 : i / 4;
    SetEntry(t, i, v, v, v);
  }
  return t;
}

// The ramp with its brightest entry, 255, turned from grey 63 to black.
constexpr PaletteTable AuroraGrey() {
  PaletteTable t = GreyRamp();
  SetEntry(t, 255, 0, 0, 0);
  return t;
}

// Entry 7 would be grey 1, almost invisible; here it is full green.
constexpr PaletteTable GreyWithText() {
  PaletteTable t = GreyRamp();
  SetEntry(t, 7, 0, 63, 0);
  return t;
}

// Four banks of 64, the last three rising from 0 to 63: entry 100 is grey 36, entry 150 red 22,
// entry 200 green 8. Entry 0 stays black from the zeroed table.
constexpr PaletteTable Special() {
  PaletteTable t{};
  for (int i = 1; i < 64; ++i) SetEntry(t, i, 63, 63, 63);
  for (int i = 64; i < 128; ++i) SetEntry(t, i, i - 64, i - 64, i - 64);
  for (int i = 128; i < 192; ++i) SetEntry(t, i, i - 128, 0, 0);
  for (int i = 192; i < 256; ++i) SetEntry(t, i, 0, i - 192, 0);
  return t;
}

constexpr PaletteTable LightCycle() {
  constexpr int kFallOff[10] = {63, 48, 40, 33, 27, 23, 19, 16, 12, 9};
  PaletteTable t = GreyRamp();
  SetEntry(t, 1, 0, 0, 63);
  SetEntry(t, 2, 63, 0, 0);
  // Clearing must come before the two fading runs, which lie inside this range: k = 3 puts blue 33
  // in entry 19 and red 33 in entry 35.
  for (int i = 16; i < 64; ++i) SetEntry(t, i, 0, 0, 0);
  for (int k = 0; k < 10; ++k) {
    SetEntry(t, 16 + k, 0, 0, kFallOff[k]);
    SetEntry(t, 32 + k, kFallOff[k], 0, 0);
  }
  return t;
}

}  // namespace detail

inline constexpr PaletteTable kGrayscaleTable = detail::GreyRamp();
inline constexpr PaletteTable kAuroraGrayscaleTable = detail::AuroraGrey();
inline constexpr PaletteTable kGrayscaleWithTextTable = detail::GreyWithText();
inline constexpr PaletteTable kSpecialTable = detail::Special();
inline constexpr PaletteTable kLightCycleTable = detail::LightCycle();

}  // namespace MCGANEW
