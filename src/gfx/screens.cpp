// Whole-screen clears and the block copy of a screen buffer to video memory.
#include "gfx/mcganew.h"

namespace MCGANEW {

namespace {
constexpr pc::FarPtr kScreenWindow{0xA000, 0};
constexpr std::int16_t kRowBytes = 320;
constexpr std::uint32_t kScreenBytes = 64000;
}  // namespace

// Word stores from the top of the window down: the 1536 undisplayed bytes are cleared too.
void cleargraph256() {
  for (std::int32_t off = 0xFFFE; off >= 0; off -= 2) {
    kScreenWindow[static_cast<std::uint32_t>(off)] = 0;
    kScreenWindow[static_cast<std::uint32_t>(off) + 1] = 0;
  }
}

// Row by row from the top, from a row of zeros: exactly the buffer's 64000 bytes.
void cleargraphptr256(pc::FarPtr screen) {
  pc::LocalBytes line(kRowBytes);
  for (std::int16_t x = 0; x < kRowBytes; ++x) line[x] = 0;
  for (std::int16_t y = 0; y < 200; ++y) puthorlineptr256(0, y, line.far(), kRowBytes, screen);
}

void CopyScreen(pc::FarPtr screen) {
  pc::block_copy(kScreenWindow, screen, kScreenBytes);
}

}  // namespace MCGANEW
