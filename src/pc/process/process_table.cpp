#include "process/process_table.h"

#include <unistd.h>

#include "machine/clock.h"
#include "machine/machine_object.h"

namespace pc::detail {

void register_process() {
  const pid_t me = getpid();
  take_seat(me);
  for (auto& slot : shared().pids) {
    pid_t free_slot = 0;
    if (slot.load() == me) return;
    if (slot.compare_exchange_strong(free_slot, me)) return;
  }
}

// The clock seat stays until the program is reaped: time cannot move past its end before its
// parent (or the host) has seen it.
void unregister_process() {
  const pid_t me = getpid();
  for (auto& slot : shared().pids) {
    pid_t expected = me;
    slot.compare_exchange_strong(expected, 0);
  }
}

void forget_process(pid_t pid) {
  forget_seats_of(pid);
  for (auto& slot : shared().pids) {
    pid_t expected = pid;
    slot.compare_exchange_strong(expected, 0);
  }
}

}  // namespace pc::detail
