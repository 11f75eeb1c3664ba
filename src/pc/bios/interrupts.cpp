// Software interrupts: the register block goes to the test hook first, then to the machine's
// BIOS.
#include "bios/interrupts.h"

#include "bios/multiplex.h"
#include "bios/video_bios.h"
#include "machine/machine_object.h"
#include "machine/process_state.h"
#include "pc/regs.h"

namespace pc {

namespace detail {
void bios_interrupt(int number, REGS& r, SREGS& segs) {
  if (number == 0x10) video_bios(r, segs);
  if (number == 0x2F) multiplex(r, segs);
}
}  // namespace detail

void int86x(int number, const REGS* in, REGS* out, SREGS* segs) {
  REGS r = *in;
  const InterruptHook& hook = detail::process_state().interrupt_hook;
  if (hook && hook(number, r, *segs)) {
    *out = r;
    return;
  }
  detail::machine().devices->interrupt(number, r, *segs);
  *out = r;
}

void int86(int number, const REGS* in, REGS* out) {
  SREGS segs{};
  int86x(number, in, out, &segs);
}

void set_interrupt_hook(InterruptHook hook) {
  detail::process_state().interrupt_hook = std::move(hook);
}

}  // namespace pc
