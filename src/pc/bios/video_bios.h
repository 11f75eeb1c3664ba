// The video BIOS (INT 10h): set mode, get mode, load a block of DAC registers.
#pragma once

#include "pc/regs.h"

namespace pc::detail {

void video_bios(REGS& r, SREGS& segs);

}  // namespace pc::detail
