// VESPIN, the picture-fade part: the two halves of "caldur.bmp" faded in and out one at a time,
// paced by the display's retrace, then a frame faded in with a palette of its own.
#pragma once

#include <cstdint>

#include "pc/memory.h"

// The part's named routines; everything else of VESPIN is in namespace Vespin.

// Retrace waits on the input status port.
void DoPageFlipWait();    // until the display is not blanking
void DoBeforeDrawWait();  // until a vertical retrace is in progress

// Writes entries start..stop (at least `start`) of the table `p` to the DAC through its ports.
void SetPalette(pc::FarPtr p, std::int16_t start, std::int16_t stop);

namespace Vespin {

// The whole part. Returns the exit status: 1 after a reported failure, else 0.
int RunVespin();

// One picture fade step: `palette2` gets the colour table `palette` (blue, green, red,
// reserved) at level j, loaded into the DAC just after the next vertical retrace.
void PictureFadeStep(pc::FarPtr palette, pc::FarPtr palette2, float j);

// The frame's palette at level j: a ramp from black to magenta (entries 0..128), then across to
// green (255).
void FramePalette(pc::FarPtr palette, float j);

// Video memory cleared, then one half of the picture at its own place.
void ShowUpperHalf(pc::FarPtr BackBuffer);
void ShowLowerHalf(pc::FarPtr BackBuffer);

// Video memory cleared, then the frame in colour 192 from (108, 48) to (212, 151).
void DrawFrame();

}  // namespace Vespin
