// The machine's power: once switched off, every program of it leaves; so does a program whose
// parent is gone.
#include <unistd.h>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "pc/machine.h"

namespace pc {

bool switched_off() {
  if (detail::shared().switched_off.load() != 0) return true;
  // Adopted by another process: the parent ended, and with it (or before it) the host, even if
  // the parent-death signal never came (the parent died before this program asked for it).
  const pid_t parent = detail::machine().parent;
  return parent != 0 && getppid() != parent;
}
// Safe in a signal handler: atomics and futex wake-ups only.
void switch_off() {
  detail::shared().switched_off.store(1);
  detail::wake_every_wait();
}

}  // namespace pc
