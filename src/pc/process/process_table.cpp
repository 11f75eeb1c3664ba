#include "process/process_table.h"

#include <unistd.h>

#include "machine/machine_object.h"

namespace pc::detail {

void register_process() {
  const pid_t me = getpid();
  for (auto& slot : shared().pids) {
    pid_t free_slot = 0;
    if (slot.load() == me) return;
    if (slot.compare_exchange_strong(free_slot, me)) return;
  }
}

void unregister_process() {
  forget_process(getpid());
}

void forget_process(pid_t pid) {
  for (auto& slot : shared().pids) {
    pid_t expected = pid;
    slot.compare_exchange_strong(expected, 0);
  }
}

}  // namespace pc::detail
