// The DAC: 256 colour registers in the shared machine, as the BIOS and the ports write them.
#pragma once

namespace pc::detail {

// Loads the default palette into the DAC (the mode set's own load, not a screen event).
void load_default_palette();

}  // namespace pc::detail
