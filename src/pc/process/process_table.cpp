#include "process/process_table.h"

#include <unistd.h>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/stillness.h"

namespace pc::detail {

void register_process(bool runs_programs) {
  const pid_t me = getpid();
  take_seat(me);
  auto& pids = shared().pids;
  for (int i = 0; i < kMaxProcesses; ++i) {
    pid_t free_slot = 0;
    if (pids[i].load() == me || pids[i].compare_exchange_strong(free_slot, me)) {
      join_stillness(i, runs_programs);
      return;
    }
  }
}

// The clock seat stays until the program is reaped: time cannot move past its end before its
// parent (or the host) has seen it.
void unregister_process() {
  forget_slots_of(getpid());
}

void forget_process(pid_t pid) {
  forget_seats_of(pid);
  forget_slots_of(pid);
}

void forget_slots_of(pid_t pid) {
  auto& pids = shared().pids;
  for (int i = 0; i < kMaxProcesses; ++i) {
    pid_t expected = pid;
    if (pids[i].compare_exchange_strong(expected, 0)) leave_stillness(i);
  }
}

}  // namespace pc::detail
