// The VGA registers VESPIN drives directly: the input status port and the DAC ports.
#include "fade/vespin.h"
#include "pc/fixed_width.h"
#include "pc/ports.h"

void DoPageFlipWait() {
  while (pc::inp(pc::kInputStatusPort) & pc::kStatusDisplayDisabled) {
  }
}

void DoBeforeDrawWait() {
  while (!(pc::inp(pc::kInputStatusPort) & pc::kStatusVerticalRetrace)) {
  }
}

void SetPalette(pc::FarPtr p, std::int16_t start, std::int16_t stop) {
  pc::outp(pc::kDacWriteIndexPort, static_cast<std::uint8_t>(start));
  std::int16_t i = start;
  do {  // the DAC advances its index by itself
    const pc::FarPtr entry = p + 3 * static_cast<std::int32_t>(i);
    pc::outp(pc::kDacDataPort, entry[0]);
    pc::outp(pc::kDacDataPort, entry[1]);
    pc::outp(pc::kDacDataPort, entry[2]);
    i = pc::add16(i, 1);
    // (A stop of 32767 would wrap the 16-bit index and never end; one full turn is the most.)
  } while (i <= stop && i != start);
}
