// 16-bit arithmetic as the original 16-bit code did it, without undefined behaviour:
// products and sums are formed in a wider type and then wrapped to 16 bits.
#pragma once

#include <cstdint>

namespace pc {

// The low 16 bits of v, read as a signed 16-bit value.
constexpr std::int16_t wrap16(std::int32_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

// 16-bit product and sum, each wrapped to 16 bits.
constexpr std::int16_t mul16(std::int16_t a, std::int16_t b) {
  return wrap16(static_cast<std::int32_t>(a) * static_cast<std::int32_t>(b));
}
constexpr std::int16_t add16(std::int16_t a, std::int16_t b) {
  return wrap16(static_cast<std::int32_t>(a) + static_cast<std::int32_t>(b));
}
constexpr std::int16_t sub16(std::int16_t a, std::int16_t b) {
  return wrap16(static_cast<std::int32_t>(a) - static_cast<std::int32_t>(b));
}

// Arithmetic shift right by 8 of a 16-bit value: division by 256 rounding toward minus
// infinity (-300 gives -2, -1 gives -1).
constexpr std::int16_t sar8(std::int16_t v) {
  return static_cast<std::int16_t>(v >> 8);  // C++20: >> of a negative value is arithmetic
}

// Signed 16-bit division truncating toward zero, wrapped (only -32768 / -1 overflows).
constexpr std::int16_t div16(std::int16_t a, std::int16_t b) {
  return wrap16(static_cast<std::int32_t>(a) / static_cast<std::int32_t>(b));
}

// A 32-bit value shifted left by 16 (a 16.16 fixed-point integer part), without relying on
// shifting negative numbers.
constexpr std::int32_t fix16(std::int32_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << 16);
}

// Integer part of a 16.16 value (the floor for negative values, as in two's complement).
constexpr std::int16_t fix16_int(std::int32_t v) {
  return wrap16(v >> 16);
}

// 32-bit sum wrapping like the 32-bit registers of a 386.
constexpr std::int32_t add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace pc
