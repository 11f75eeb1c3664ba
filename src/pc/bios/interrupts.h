// The BIOS's software interrupts as the machine's devices reach them (after the test hook).
#pragma once

#include "pc/regs.h"

namespace pc::detail {

// INT 10h (video) and INT 2Fh (multiplex); any other interrupt does nothing.
void bios_interrupt(int number, REGS& r, SREGS& segs);

}  // namespace pc::detail
