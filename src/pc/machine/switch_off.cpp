// The machine's power: once switched off, every program of it leaves.
#include "machine/machine_object.h"
#include "pc/machine.h"

namespace pc {

bool switched_off() {
  return detail::shared().switched_off.load() != 0;
}
void switch_off() {
  detail::shared().switched_off.store(1);
}

}  // namespace pc
