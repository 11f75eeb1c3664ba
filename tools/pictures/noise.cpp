/*
 * Turns lattice points and seeds into repeatable values: the hash supplies cell corners, value
 * noise blends four of them, and the fractal sums that noise at doubling frequencies.
 */
#include "noise.h"

#include <cmath>

namespace pictures {

double Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<double>(h & 0xFFFFFF) / 16777215.0;
}

double ValueNoise(double x, double y, std::uint32_t seed) {
  // Floor, not a cast, keeps negative coordinates continuous: -0.25 lies in cell -1 at fraction
  // 0.75.
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };
  const double tx = smooth(x - fx);
  const double ty = smooth(y - fy);
  const double top = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * tx;
  const double bottom =
      Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

double Fractal(double x, double y, int octaves, std::uint32_t seed) {
  double sum = 0.0;
  double weight = 1.0;
  double total = 0.0;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
    total += weight;
    weight *= 0.5;
    x *= 2.0;
    y *= 2.0;
  }
  // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; at least one is needed, or this is 0 / 0.
  return sum / total;
}

// Zero would map to itself for ever, hence the constructor's substitute; state 1 gives 270369.
std::uint32_t Scatter::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

}  // namespace pictures
