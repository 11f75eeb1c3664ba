// Small helpers for making the parts' art at run time: a fixed-sequence random generator, an
// integer sine table, value noise and palette ramps.
#pragma once

#include <array>
#include <cstdint>

#include "parts/effect.h"

namespace parts {

// x = x * 134775813 + 1 (mod 2^32), from a fixed seed: the same numbers on every run.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed = 0) : state_(seed) {}
  // Uniform over 0..n-1.
  std::uint32_t Next(std::uint32_t n) {
    state_ = state_ * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * n) >> 32);
  }
  // Uniform over lo..hi.
  int Range(int lo, int hi) {
    return lo + static_cast<int>(Next(static_cast<std::uint32_t>(hi - lo + 1)));
  }

 private:
  std::uint32_t state_;
};

// sin(2 pi i / 256) * 127, rounded.
const std::array<std::int8_t, 256>& SineTable();
inline int Sin256(int i) {
  return SineTable()[static_cast<std::uint8_t>(i)];
}
inline int Cos256(int i) {
  return SineTable()[static_cast<std::uint8_t>(i + 64)];
}

// Smooth value noise 0..255 on a grid of `cell`-pixel squares, summed over `octaves` octaves
// (each half the cell and half the weight). With `wrap` > 0 it repeats every `wrap` pixels
// (a multiple of `cell`), for textures that tile.
int ValueNoise(int x, int y, int cell, int octaves, std::uint32_t seed, int wrap = 0);

// Sets entries first..last of `palette` to a straight ramp from colour `from` to `to`.
struct Rgb {
  int r, g, b;
};
void Ramp(Palette& palette, int first, int last, Rgb from, Rgb to);

}  // namespace parts
