// The machine clock as its owner uses it (pc/owner.h; pausing is in clock.cpp): its waits. The
// owner's own threads need no seats here: whatever the owner does besides the programs is a task.
#include "machine/clock.h"
#include "machine/machine_object.h"
#include "pc/machine.h"
#include "pc/owner.h"

namespace pc {

int reserve_clock_seat() {
  return -1;
}
void take_clock_seat(int) {}
void leave_clock_seat() {}

// One thread: the programs have gone on, up to their next wait, before any task runs.
bool wait_behind_others(std::uint32_t) {
  return !switched_off();
}

std::uint32_t machine_change() {
  return detail::change_seen();
}

bool wait_for_machine(std::int64_t until, std::uint32_t seen) {
  return detail::machine().clock->wait({.until = until, .on_change = true, .seen = seen}) !=
         detail::WaitEnd::Off;
}

}  // namespace pc
