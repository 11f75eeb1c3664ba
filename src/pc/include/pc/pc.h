// Everything the system's programs use of the stand-in PC: the machine they run on, its memory
// through far pointers, the BIOS and DOS through register blocks, the VGA's ports, the clock.
//
// Use, in a program's main:
//   pc::boot(argc, argv, {.heap_bytes = 0x10000});   // join the machine, or start one
//   pc::REGS r{};
//   r.x.ax = 0x0013;
//   pc::int86(0x10, &r, &r);                          // mode 13h
//   pc::kVideoMemory[320 * 100 + 160] = 15;           // a white pixel mid-screen
//   while (!(pc::inp(pc::kInputStatusPort) & pc::kStatusVerticalRetrace)) {}
//   pc::dos::exit_program(0);
#pragma once

#include "pc/console.h"
#include "pc/display.h"
#include "pc/dos.h"
#include "pc/fixed_width.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/random.h"
#include "pc/regs.h"
#include "pc/shared.h"
#include "pc/time.h"
