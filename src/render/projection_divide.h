// The perspective division of a rotated coordinate (times 128) by its depth plus the view
// distance, truncating toward zero, done as a multiplication by a reciprocal.
#pragma once

#include <cstdint>

namespace Renderer {

// Divisors the rotation can produce with the view distance of 170 lie in 42..297; the table
// covers 1..297 and others fall back to the division itself.
inline constexpr std::int32_t kMaxTabledDivisor = 297;
// Largest dividend the reciprocals are exact for: 128 * 128.
inline constexpr std::int32_t kMaxTabledDividend = 16384;

// m = ceil(2^24 / q). For 0 <= a <= 16384 and q <= 297, a * (m * q - 2^24) < 16384 * 297 < 2^24,
// so (a * m) >> 24 is exactly a div q.
struct TReciprocals {
  std::uint64_t m[kMaxTabledDivisor + 1];
  constexpr TReciprocals() : m() {
    for (std::int32_t q = 1; q <= kMaxTabledDivisor; ++q) m[q] = ((1ull << 24) + q - 1) / q;
  }
};
inline constexpr TReciprocals kReciprocals{};

// a div q, truncating toward zero; q is not 0.
inline std::int32_t PerspectiveDivide(std::int32_t a, std::int32_t q) {
  const std::int32_t magnitude = a < 0 ? -a : a;
  if (q < 1 || q > kMaxTabledDivisor || magnitude > kMaxTabledDividend) return a / q;
  const auto quotient =
      static_cast<std::int32_t>((static_cast<std::uint64_t>(magnitude) * kReciprocals.m[q]) >> 24);
  return a < 0 ? -quotient : quotient;
}

}  // namespace Renderer
