// The perspective division of a rotated coordinate (times 128) by its depth plus the view
// distance, truncating toward zero, done as a multiplication by a reciprocal.
#pragma once

#include <cstdint>

#include "reciprocals.h"

namespace Renderer {

// Divisors the rotation can produce with the view distance of 170 lie in 42..297; the table
// covers 1..297 and others fall back to the division itself.
inline constexpr std::int32_t kMaxTabledDivisor = 297;
// Largest dividend the reciprocals are exact for: 128 * 128.
inline constexpr std::int32_t kMaxTabledDividend = 16384;

// 16384 * 296 < 2^24: the reciprocals below 2^24 are exact for every tabled dividend.
inline constexpr TReciprocals<24, kMaxTabledDivisor> kProjectionReciprocals{};

// a div q, truncating toward zero; q is not 0.
inline std::int32_t PerspectiveDivide(std::int32_t a, std::int32_t q) {
  const std::int32_t magnitude = a < 0 ? -a : a;
  if (q < 1 || q > kMaxTabledDivisor || magnitude > kMaxTabledDividend) return a / q;
  return kProjectionReciprocals.Divide(a, q);
}

}  // namespace Renderer
