// The sound-card loader: asks which sound card is present and its port, interrupt and DMA
// channel, and writes the module player's options file "BRAMBLIX.VTO".
#pragma once

namespace loader {

// The whole dialogue and the file; returns the program's exit code (0 after writing the file,
// 1 for no card of the menu, otherwise the run-time error number that stopped it).
int RunLoader();

}  // namespace loader
