// The renderer's small hardware helpers: one DAC entry, and the two video modes.
#pragma once

#include <cstdint>

namespace Renderer {

// Writes the low 8 bits of index, then of red, green and blue, to the DAC ports; no masking
// to 6 bits and no wait for the retrace.
void SetDacColor(std::uint16_t index, std::uint16_t red, std::uint16_t green, std::uint16_t blue);
// BIOS mode 13h (320 x 200, 256 colours; clears the screen, loads the default palette).
void EnterMode13();
// BIOS mode 03h (80 x 25 colour text).
void LeaveMode13();

}  // namespace Renderer
