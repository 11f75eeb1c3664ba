// The machine's power and the host's creation of it.
#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/process_state.h"
#include "one_process/program_context.h"
#include "one_process/scheduler.h"
#include "pc/machine.h"
#include "pc/one_process.h"
#include "pc/regs.h"

namespace pc {

bool switched_off() {
  return detail::shared().switched_off.load() != 0;
}

// Safe from another thread and in a signal handler: an atomic store and the sleeper's wake-up.
void switch_off() {
  detail::shared().switched_off.store(1);
  detail::wake_every_wait();
}

namespace one_process {

void create_machine(const Options& options, const std::string& host_name) {
  destroy_machine();
  detail::create_shared(options);
  detail::machine().program_name = host_name;
}

void destroy_machine() {
  remove_far_routine();
  remove_multiplex_answer();
  detail::reset_scheduler();
  detail::close_machine();
  detail::reset_process_state();
  set_capture_sink({});
}

}  // namespace one_process
}  // namespace pc
