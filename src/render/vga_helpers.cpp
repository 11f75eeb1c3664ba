/*
 * Programs palette entries through the DAC ports and switches video mode through the BIOS.
 */
#include "render/vga_helpers.h"

#include "pc/ports.h"
#include "pc/regs.h"

namespace Renderer {

void SetDacColor(std::uint16_t index, std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
  // The index must go first; the data port then takes red, green and blue in turn.
  pc::outp(pc::kDacWriteIndexPort, static_cast<std::uint8_t>(index));
  pc::outp(pc::kDacDataPort, static_cast<std::uint8_t>(red));
  pc::outp(pc::kDacDataPort, static_cast<std::uint8_t>(green));
  pc::outp(pc::kDacDataPort, static_cast<std::uint8_t>(blue));
}

namespace {
void SetVideoMode(std::uint8_t mode) {
  pc::REGS regs{};
  regs.h.ah = 0x00;
  regs.h.al = mode;
  pc::int86(0x10, &regs, &regs);
}
}  // namespace

void EnterMode13() {
  SetVideoMode(0x13);
}
void LeaveMode13() {
  // Mode 3 is 80 x 25 colour text.
  SetVideoMode(0x03);
}

}  // namespace Renderer
