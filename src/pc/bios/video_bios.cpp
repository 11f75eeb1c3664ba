// The video BIOS (INT 10h) as the programs call it.
#include "bios/video_bios.h"

#include "hardware/dac.h"
#include "machine/capture.h"
#include "machine/machine_object.h"
#include "pc/memory.h"

namespace pc::detail {

namespace {

// AH = 00h: AL the mode, bit 7 set keeps video memory as it is.
void set_mode(std::uint8_t al) {
  auto& s = shared();
  const std::uint8_t mode = al & 0x7F;
  if (s.mode.load() == 0x13 && mode != 0x13) capture_event("leave");
  if (mode == 0x13) {
    if (!(al & 0x80)) block_fill(kVideoMemory, 0, 0x10000);
    s.graphics_requested.store(1);
  }
  load_default_palette();
  s.dac_write_index.store(0);
  s.dac_component.store(0);
  s.mode.store(mode);
}

// AX = 1012h: BX first entry, CX count, ES:DX the table (three bytes an entry).
void load_dac_block(const REGS& r, const SREGS& segs) {
  auto& s = shared();
  const FarPtr table{segs.es, r.x.dx};
  for (std::uint32_t i = 0; i < r.x.cx; ++i) {
    const std::uint8_t entry = static_cast<std::uint8_t>(r.x.bx + i);
    for (int c = 0; c < 3; ++c) s.dac[entry * 3 + c].store(table[i * 3 + c]);
  }
  if (r.x.bx == 0 && r.x.cx >= 256) capture_event("dac");
}

}  // namespace

void video_bios(REGS& r, SREGS& segs) {
  switch (r.h.ah) {
    case 0x00:
      set_mode(r.h.al);
      break;
    case 0x0F: {
      const std::uint8_t mode = shared().mode.load();
      r.h.al = mode;
      r.h.ah = mode == 0x13 ? 40 : 80;
      r.h.bh = 0;
      break;
    }
    case 0x10:
      if (r.h.al == 0x12) load_dac_block(r, segs);
      break;
    default:
      break;
  }
}

}  // namespace pc::detail
