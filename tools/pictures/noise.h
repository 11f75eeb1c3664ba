// Deterministic pseudo-random numbers and smooth value noise for the procedural art.
#pragma once

#include <cstdint>

namespace pictures {

// A hash of a lattice point, uniform in 0..1.
double Hash(int x, int y, std::uint32_t seed);

// Smoothly interpolated lattice noise, 0..1, one lattice cell per unit.
double ValueNoise(double x, double y, std::uint32_t seed);

// Several octaves of value noise, each half as strong and twice as fine; 0..1.
double Fractal(double x, double y, int octaves, std::uint32_t seed);

// A small fixed-seed generator for scattering things (stars, crumbs).
class Scatter {
 public:
  explicit Scatter(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t Next();
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  double Unit() { return static_cast<double>(Next() & 0xFFFFFF) / 16777216.0; }

 private:
  std::uint32_t state_;
};

}  // namespace pictures
