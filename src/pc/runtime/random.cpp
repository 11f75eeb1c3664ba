// The run-time's pseudo-random generator.
#include "pc/random.h"

#include "machine/process_state.h"

namespace pc {

std::uint16_t Random(std::uint16_t n) {
  // A reference, so that the step below updates the process state that set_random_state seeds.
  std::uint32_t& x = detail::process_state().random_state;
  x = x * 134775813u + 1u;
  // From state 0 the step gives 1, so the first result is 0.
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(x) * n) >> 32);
}

std::uint32_t random_state() {
  return detail::process_state().random_state;
}
void set_random_state(std::uint32_t state) {
  detail::process_state().random_state = state;
}

}  // namespace pc
