/*
 * Makes integer building blocks for drawing: a sine table, smooth value noise and palette ramps.
 * ValueNoise adds up octaves from NoiseOctave, which blends four hashed Lattice values by weights
 * that Smooth has eased. Only the sine table is kept between calls, and the same arguments give
 * the same noise.
 */
#include "parts/art.h"

#include <algorithm>
#include <cmath>

namespace parts {

// Built on first use. 256 steps make one turn: entry 64 is 127, 128 is 0 and 192 is -127.
const std::array<std::int8_t, 256>& SineTable() {
  static const std::array<std::int8_t, 256> table = [] {
    std::array<std::int8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
      t[static_cast<std::size_t>(i)] =
          static_cast<std::int8_t>(std::lround(127.0 * std::sin(i * 6.283185307179586 / 256.0)));
    }
    return t;
  }();
  return table;
}

namespace {

// A lattice value 0..255 for grid point (i, j).
int Lattice(int i, int j, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^
                    static_cast<std::uint32_t>(j) * 19349663u ^ seed * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<int>(h & 255u);
}

// Halfway, s is 128 and the result 128; a quarter of the way, s is 64 and the result 40.
int Smooth(int t, int n) {  // t / n eased, scaled to 0..256
  const int s = t * 256 / n;
  return s * s * (768 - 2 * s) / 65536;
}

int NoiseOctave(int x, int y, int cell, std::uint32_t seed, int wrap) {
  const int i = x / cell, j = y / cell;
  // With wrap 256 and cell 64 there are 4 cells, and column 3 blends towards column 0, so the
  // noise tiles.
  const int cells = wrap > 0 ? wrap / cell : 1 << 20;
  const int i1 = (i + 1) % cells, j1 = (j + 1) % cells;
  const int fx = Smooth(x % cell, cell), fy = Smooth(y % cell, cell);
  const int a = Lattice(i % cells, j % cells, seed), b = Lattice(i1, j % cells, seed);
  const int c = Lattice(i % cells, j1, seed), d = Lattice(i1, j1, seed);
  const int top = a + (b - a) * fx / 256;
  const int bottom = c + (d - c) * fx / 256;
  return top + (bottom - top) * fy / 256;
}

}  // namespace

int ValueNoise(int x, int y, int cell, int octaves, std::uint32_t seed, int wrap) {
  int sum = 0, weight = 0, w = 256;
  for (int o = 0; o < octaves && cell >= 1; ++o) {
    sum += NoiseOctave(x, y, cell, seed + static_cast<std::uint32_t>(o), wrap) * w;
    weight += w;
    w /= 2;
    cell /= 2;
  }
  // Dividing by the weights actually used keeps the result in 0..255 even when cell runs out
  // before octaves.
  return weight ? sum / weight : 0;
}

void Ramp(Palette& palette, int first, int last, Rgb from, Rgb to) {
  // At least 1, so a ramp of one entry does not divide by zero.
  const int n = std::max(1, last - first);
  for (int i = first; i <= last; ++i) {
    const int t = i - first;
    const auto at = static_cast<std::size_t>(3 * i);
    palette[at] = static_cast<std::uint8_t>(std::clamp(from.r + (to.r - from.r) * t / n, 0, 63));
    palette[at + 1] =
        static_cast<std::uint8_t>(std::clamp(from.g + (to.g - from.g) * t / n, 0, 63));
    palette[at + 2] =
        static_cast<std::uint8_t>(std::clamp(from.b + (to.b - from.b) * t / n, 0, 63));
  }
}

}  // namespace parts
