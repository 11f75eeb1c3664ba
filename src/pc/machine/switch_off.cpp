// The machine's power: once switched off, every program of it leaves.
#include "machine/clock.h"
#include "machine/machine_object.h"
#include "pc/machine.h"

namespace pc {

bool switched_off() {
  return detail::shared().switched_off.load() != 0;
}
// Safe in a signal handler: atomics and futex wake-ups only.
void switch_off() {
  detail::shared().switched_off.store(1);
  detail::wake_every_wait();
}

}  // namespace pc
