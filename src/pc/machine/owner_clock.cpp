// The machine clock as the process that owns the machine uses it: pausing, and the seats of its
// own threads.
#include <unistd.h>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "pc/owner.h"

namespace pc {

void pause_machine() {
  detail::pause_clock();
}
void resume_machine() {
  detail::resume_clock();
}
bool machine_paused() {
  return detail::clock_paused();
}

int reserve_clock_seat() {
  return detail::reserve_seat();
}
void take_clock_seat(int seat) {
  detail::adopt_seat(seat, getpid());
}
void leave_clock_seat() {
  detail::leave_seat();
}

std::uint32_t machine_change() {
  return detail::change_seen();
}

bool wait_for_machine(std::int64_t until, std::uint32_t seen) {
  return detail::machine().clock->wait({.until = until, .on_change = true, .seen = seen}) !=
         detail::WaitEnd::Off;
}

}  // namespace pc
