// The register block and software interrupts: the video BIOS (10h) and the multiplex
// interrupt (2Fh), answered by whatever resident program the machine has registered.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/memory.h"

namespace pc {

struct WORDREGS {
  std::uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
  std::uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
// Word and byte views of the general registers; the byte view overlays AX..DX little-endian.
union REGS {
  WORDREGS x;
  BYTEREGS h;
};
struct SREGS {
  std::uint16_t es, cs, ss, ds;
};

// Raise software interrupt `number` with the registers in `in`; the results land in `out`
// (which may be `in`). int86x also hands over and returns the segment registers.
void int86(int number, const REGS* in, REGS* out);
void int86x(int number, const REGS* in, REGS* out, SREGS* segs);

// A resident program's answer to INT 2Fh: when AX, BX and CX come in with the `match` values,
// they go out with the `reply` values and ES:DI is set to `es_di`. Any other call leaves the
// registers as they were (no resident program answers it). Registered machine-wide, so every
// program of the machine sees it.
struct MultiplexAnswer {
  std::uint16_t match_ax, match_bx, match_cx;
  std::uint16_t reply_ax, reply_bx, reply_cx;
  FarPtr es_di;
};
void install_multiplex_answer(const MultiplexAnswer& answer);
void remove_multiplex_answer();

// A routine at a far address that programs reach with a far call pushing one word (the
// resident player's command entry). A call from the installing process runs the routine on the
// caller's thread; a call from another process of the machine goes through a mailbox in shared
// memory, runs the routine on a thread of the installing process, and returns once it has run,
// as the real far call did. One routine per machine.
using FarRoutine = std::function<void(std::uint16_t word)>;
void install_far_routine(FarPtr entry, FarRoutine routine);
void remove_far_routine();
// Far call to `entry` with `word` on the stack. An address where no routine is installed
// does nothing.
void far_call(FarPtr entry, std::uint16_t word);

// Test hook: sees every software interrupt of this process before the machine does. Returning
// true means the hook handled the call itself. Pass an empty function to remove it.
using InterruptHook = std::function<bool(int number, REGS& regs, SREGS& segs)>;
void set_interrupt_hook(InterruptHook hook);

}  // namespace pc
