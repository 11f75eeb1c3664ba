// Palette loads through the video BIOS block call, and the built-in palettes.
#include <algorithm>

#include "gfx/builtin_palettes.h"
#include "gfx/mcganew.h"
#include "pc/regs.h"

namespace MCGANEW {

void setpalette256(pc::FarPtr thePalette) {
  pc::REGS regs{};
  pc::SREGS segs{};
  regs.x.ax = 0x1012;  // set a block of DAC registers
  regs.x.bx = 0;       // from entry 0
  regs.x.cx = 256;     // all of them
  regs.x.dx = thePalette.off;
  segs.es = thePalette.seg;
  pc::int86x(0x10, &regs, &regs, &segs);
}

namespace {
// Each built-in routine hands the BIOS a local copy of its table, made afresh on every call.
void LoadBuiltIn(const PaletteTable& table) {
  pc::LocalBytes gray256(768);
  std::copy(table.begin(), table.end(), gray256.data());
  setpalette256(gray256.far());
}
}  // namespace

void grayscale256() {
  LoadBuiltIn(kGrayscaleTable);
}
void auroragrayscale256() {
  LoadBuiltIn(kAuroraGrayscaleTable);
}
void grayscalewithtext256() {
  LoadBuiltIn(kGrayscaleWithTextTable);
}
void specialpalette256() {
  LoadBuiltIn(kSpecialTable);
}
void LightCyclePalette() {
  LoadBuiltIn(kLightCycleTable);
}

}  // namespace MCGANEW
