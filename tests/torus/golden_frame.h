// Whole frames kept as golden pictures a person can open: 8-bit indexed PNGs of video memory
// with the DAC as their palette, in tests/torus/golden. With BRAMBLIX_UPDATE_GOLDEN=1 in the
// environment the frames are written afresh instead of compared (look at them before
// committing).
#pragma once

#include <string>

namespace torus_test {

// Video memory and the DAC against golden/NAME.png.
void ExpectScreenIsGolden(const std::string& name);

}  // namespace torus_test
