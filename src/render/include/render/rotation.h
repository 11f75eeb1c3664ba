// The three-stage rotation shared by RotatePoint and ProjectQuad, with the sines and cosines
// already looked up.
#pragma once

#include <cstdint>

#include "pc/fixed_width.h"

namespace Renderer {

struct TRotation {
  std::int16_t s1, c1, s2, c2, s3, c3;
};

// The sines and cosines of three angle indices. Callers pass indices in 0..kTableSize - 1;
// one outside is reduced the way StepAngles reduces, so it can never read past the tables.
TRotation LookUpRotation(std::int16_t a1, std::int16_t a2, std::int16_t a3);

// R(a * p - b * q): 16-bit products and difference, then an arithmetic shift right by 8.
inline std::int16_t ScaledDifference(std::int16_t a, std::int16_t p, std::int16_t b,
                                     std::int16_t q) {
  return pc::sar8(pc::sub16(pc::mul16(a, p), pc::mul16(b, q)));
}
inline std::int16_t ScaledSum(std::int16_t a, std::int16_t p, std::int16_t b, std::int16_t q) {
  return pc::sar8(pc::add16(pc::mul16(a, p), pc::mul16(b, q)));
}

// (y, z) plane by angle 1, then (x, z) by angle 2, then (x, y) by angle 3; each stage forms
// both results from its inputs before either replaces them.
inline void Rotate(const TRotation& r, std::int16_t& x, std::int16_t& y, std::int16_t& z) {
  const std::int16_t y1 = ScaledDifference(y, r.c1, z, r.s1);
  const std::int16_t z1 = ScaledSum(y, r.s1, z, r.c1);
  const std::int16_t x2 = ScaledDifference(x, r.c2, z1, r.s2);
  const std::int16_t z2 = ScaledSum(x, r.s2, z1, r.c2);
  x = ScaledDifference(x2, r.c3, y1, r.s3);
  y = ScaledSum(x2, r.s3, y1, r.c3);
  z = z2;
}

}  // namespace Renderer
