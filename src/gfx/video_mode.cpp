// Entering and leaving mode 13h through the video BIOS.
#include "gfx/mcganew.h"
#include "pc/console.h"
#include "pc/regs.h"

namespace MCGANEW {

namespace {
constexpr int kVideoBios = 0x10;
constexpr std::uint8_t kTextMode = 0x03;
constexpr std::uint8_t kGraphicsMode = 0x13;

std::uint8_t ReadVideoMode() {
  pc::REGS regs{};
  regs.h.ah = 0x0F;
  pc::int86(kVideoBios, &regs, &regs);
  return regs.h.al;
}

void SetVideoMode(std::uint8_t mode) {
  pc::REGS regs{};
  regs.h.ah = 0x00;
  regs.h.al = mode;  // bit 7 clear: the BIOS clears video memory
  pc::int86(kVideoBios, &regs, &regs);
}
}  // namespace

void start_MCGA() {
  SetVideoMode(kGraphicsMode);
}

// The console library's switch to text mode: a mode set only when needed (it would clear the
// text screen), then the output window and attribute back to their defaults.
void finish_MCGA() {
  if (ReadVideoMode() != kTextMode) SetVideoMode(kTextMode);
  ReadVideoMode();
  pc::console::reset_window_and_attribute();
}

}  // namespace MCGANEW
