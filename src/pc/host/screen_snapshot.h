// Taking the screen and the DAC as the display shows them at this moment.
#pragma once

#include "presenter.h"

namespace pc {

// Video memory and the DAC now; a whole-frame copy is never taken half done (it waits while
// one is being written).
void snapshot(ScreenImage& image);

}  // namespace pc
