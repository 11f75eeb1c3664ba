// Software interrupts: the video BIOS (10h) and the multiplex interrupt (2Fh).
#include <cstring>

#include "machine_state.h"
#include "pc/display.h"
#include "pc/regs.h"

namespace pc {

namespace {

// Gets each interrupt first; returning true replaces the built-in handling, even when the machine
// is not up.
InterruptHook g_hook;

// Bit 7 of `al` asks for video memory to be kept: 0x93 sets mode 13h without clearing it. Each
// mode set also reloads the default palette, so a part's own colours must be loaded afterwards.
void set_mode(std::uint8_t al) {
  auto& s = detail::shared();
  const std::uint8_t mode = al & 0x7F;
  if (s.mode.load() == 0x13 && mode != 0x13) detail::capture_event("leave");
  if (mode == 0x13) {
    if (!(al & 0x80)) block_fill(kVideoMemory, 0, 0x10000);
    s.graphics_requested.store(1);
  }
  detail::load_default_palette();
  s.dac_write_index.store(0);
  s.dac_component.store(0);
  s.mode.store(mode);
}

// AX = 1012h: BX first entry, CX count, ES:DX the table (three bytes an entry).
void load_dac_block(const REGS& r, const SREGS& segs) {
  auto& s = detail::shared();
  const FarPtr table{segs.es, r.x.dx};
  for (std::uint32_t i = 0; i < r.x.cx; ++i) {
    // The entry number wraps at 256: BX = 250 with CX = 10 fills 250..255, then 0..3.
    const std::uint8_t entry = static_cast<std::uint8_t>(r.x.bx + i);
    for (int c = 0; c < 3; ++c) s.dac[entry * 3 + c].store(table[i * 3 + c]);
  }
  if (r.x.bx == 0 && r.x.cx >= 256) detail::capture_event("dac");
}

void video_bios(REGS& r, SREGS& segs) {
  switch (r.h.ah) {
    case 0x00:
      set_mode(r.h.al);
      break;
    case 0x0F: {
      const std::uint8_t mode = detail::shared().mode.load();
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

// Replies only when AX, BX and CX all match the installed values; otherwise the registers go back
// unchanged.
void multiplex(REGS& r, SREGS& segs) {
  auto& s = detail::shared();
  if (!s.multiplex_installed.load(std::memory_order_acquire)) return;
  const MultiplexAnswer& a = s.multiplex;
  if (r.x.ax != a.match_ax || r.x.bx != a.match_bx || r.x.cx != a.match_cx) return;
  r.x.ax = a.reply_ax;
  r.x.bx = a.reply_bx;
  r.x.cx = a.reply_cx;
  segs.es = a.es_di.seg;
  r.x.di = a.es_di.off;
}

}  // namespace

void int86x(int number, const REGS* in, REGS* out, SREGS* segs) {
  // Working on a copy lets `in` and `out` be the same object, as in VideoMode's call.
  REGS r = *in;
  if (g_hook && g_hook(number, r, *segs)) {
    *out = r;
    return;
  }
  if (detail::machine_up()) {
    if (number == 0x10) video_bios(r, *segs);
    if (number == 0x2F) multiplex(r, *segs);
  }
  *out = r;
}

void int86(int number, const REGS* in, REGS* out) {
  // The segment registers start at zero and are dropped afterwards, so a caller that needs ES back
  // must use int86x.
  SREGS segs{};
  int86x(number, in, out, &segs);
}

void install_multiplex_answer(const MultiplexAnswer& answer) {
  auto& s = detail::shared();
  // The flag is down while the answer is replaced. The release store pairs with the acquire load
  // in multiplex, so a reader that loads the new 1 also sees the answer written before it.
  s.multiplex_installed.store(0);
  s.multiplex = answer;
  s.multiplex_installed.store(1, std::memory_order_release);
}

void remove_multiplex_answer() {
  if (detail::machine_up()) detail::shared().multiplex_installed.store(0);
}

void set_interrupt_hook(InterruptHook hook) {
  g_hook = std::move(hook);
}

namespace detail {
// With an empty hook, int86x goes straight to the built-in handlers.
void reset_interrupt_hook() {
  g_hook = {};
}
}  // namespace detail

}  // namespace pc
