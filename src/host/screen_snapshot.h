// Taking the screen and the DAC as the display shows them at this moment.
#pragma once

#include "media/screen_image.h"

namespace host {

// Video memory and the DAC now; a whole-frame copy is never taken half done (it waits while
// one is being written).
void snapshot(media::ScreenImage& image);

}  // namespace host
