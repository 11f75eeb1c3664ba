// The run-time's pseudo-random generator: a 32-bit state starting at 0, never reseeded.
// Each draw sets x = x * 134775813 + 1 (mod 2^32) and returns (x * n) >> 32.
#pragma once

#include <cstdint>

namespace pc {

std::uint16_t Random(std::uint16_t n);
// The generator's state, for tests.
std::uint32_t random_state();
void set_random_state(std::uint32_t state);

}  // namespace pc
