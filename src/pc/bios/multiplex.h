// The multiplex interrupt (INT 2Fh), answered by the resident program the machine registered.
#pragma once

#include "pc/regs.h"

namespace pc::detail {

void multiplex(REGS& r, SREGS& segs);

}  // namespace pc::detail
