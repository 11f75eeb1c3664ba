// Division by a small positive divisor, truncating toward zero, done as a multiplication by a
// tabled reciprocal.
#pragma once

#include <cstdint>

namespace Renderer {

// m[q] = ceil(2^Shift / q) for q = 1..MaxDivisor. Then m[q] * q - 2^Shift < q, so for
// 0 <= a with a * (MaxDivisor - 1) < 2^Shift the product a * m[q] exceeds a / q * 2^Shift by
// less than 2^Shift / q, and (a * m[q]) >> Shift is exactly a div q. With a Scale, the table
// holds m[q] * 2^Scale and divides a * 2^Scale, the shift of a folded into the table.
template <int Shift, int MaxDivisor, int Scale = 0>
struct TReciprocals {
  std::uint64_t m[MaxDivisor + 1];
  constexpr TReciprocals() : m() {
    for (std::uint64_t q = 1; q <= MaxDivisor; ++q)
      m[q] = (((std::uint64_t{1} << Shift) + q - 1) / q) << Scale;
  }
  // (a * 2^Scale) div q, truncating toward zero, for 1 <= q <= MaxDivisor and |a * 2^Scale|
  // in the exact range.
  constexpr std::int32_t Divide(std::int32_t a, std::int32_t q) const {
    const std::uint64_t magnitude =
        a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
    const auto quotient = static_cast<std::int32_t>((magnitude * m[q]) >> Shift);
    return a < 0 ? -quotient : quotient;
  }
};

}  // namespace Renderer
