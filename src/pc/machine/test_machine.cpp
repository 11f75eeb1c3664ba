// The in-process machine of the tests.
#include "machine/machine_object.h"
#include "machine/process_state.h"
#include "pc/regs.h"
#include "pc/testing.h"

namespace pc::test {

void start_machine(const Options& options) {
  stop_machine();
  detail::create_shared(options);
  detail::machine().program_name = "test";
}

void stop_machine() {
  remove_far_routine();  // its server thread must not outlive the memory it serves
  detail::close_machine();
  detail::reset_process_state();
}

}  // namespace pc::test
