// What a program's waiting loop last saw of the machine: the running program's own, put aside
// with it while a child runs.
#pragma once

#include <cstdint>

namespace pc::detail {

struct IdleState {
  bool looked = false;     // a pass has returned since the program started
  std::uint32_t seen = 0;  // the change word when it did
};
IdleState& idle_state();

}  // namespace pc::detail
