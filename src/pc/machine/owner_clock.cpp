// The machine clock as the process that owns the machine uses it: the seats of its own threads
// (each takes a reserved seat under its own pid), and waiting on the clock and the change word.
#include <unistd.h>

#include <algorithm>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "pc/machine.h"
#include "pc/owner.h"

namespace pc {

int reserve_clock_seat() {
  return detail::reserve_seat();
}
void take_clock_seat(int seat) {
  detail::adopt_seat(seat, getpid());
}
void leave_clock_seat() {
  detail::leave_seat();
}

bool wait_behind_others(std::uint32_t seen) {
  return detail::wait_behind_others(seen) == detail::WaitEnd::Reached;
}

bool wait_for_machine(std::int64_t until, std::uint32_t seen) {
  return detail::machine().clock->wait({.until = until, .on_change = true, .seen = seen}) !=
         detail::WaitEnd::Off;
}

bool wait_for_change(std::uint32_t seen, std::int64_t wall_ns) {
  std::atomic<std::uint32_t>& change = detail::shared().clock.change;
  if (!switched_off() && change.load() == seen) {
    detail::futex_wait(change, seen, std::min(wall_ns, detail::kLongestNs));
  }
  return !switched_off();
}

}  // namespace pc
