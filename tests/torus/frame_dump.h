// Whole-screen fingerprints for regression fixtures, and a dump of the screen for looking at it
// (set TORUS_DUMP_DIR; a dump is the 64000 pixels followed by the 768-byte DAC).
#pragma once

#include <cstdint>
#include <string>

namespace torus_test {

// FNV-1a over the 64000 bytes of video memory.
std::uint64_t ScreenHash();
// Writes DIR/name.raw when TORUS_DUMP_DIR is set.
void DumpScreen(const std::string& name);

}  // namespace torus_test
