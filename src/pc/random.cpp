// The run-time's pseudo-random generator.
#include "pc/random.h"

namespace pc {

namespace {
std::uint32_t g_state = 0;
}

std::uint16_t Random(std::uint16_t n) {
  g_state = g_state * 134775813u + 1u;
  // The product's high half lies in 0 to n - 1: state 0x80000000 with n = 10 gives 5.
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(g_state) * n) >> 32);
}

std::uint32_t random_state() {
  return g_state;
}
void set_random_state(std::uint32_t state) {
  g_state = state;
}

}  // namespace pc
