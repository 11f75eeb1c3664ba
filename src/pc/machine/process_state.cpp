/*
 * Resetting assigns over the single object in place, so references to it stay valid.
 */
#include "machine/process_state.h"

namespace pc::detail {

namespace {
ProcessState g_state;
}

ProcessState& process_state() {
  return g_state;
}

void reset_process_state() {
  g_state = ProcessState{};
}

}  // namespace pc::detail
