// Everything of the stand-in PC that belongs to this process alone, in one object with one reset:
// a test machine starts like a fresh program. (The terminal's saved mode and the far routine's
// server are not in it: they follow the real terminal and a running thread, not the program.)
#pragma once

#include <cstdint>
#include <vector>

#include "hardware/input_status.h"
#include "pc/console.h"
#include "pc/memory.h"
#include "pc/regs.h"

namespace pc::detail {

struct HeapBlock {
  std::uint16_t seg;
  std::uint32_t paragraphs;
};

struct ProcessState {
  // The heap: blocks in address order, and how much of conventional memory it may use.
  std::vector<HeapBlock> heap_blocks;
  std::uint32_t heap_bytes = (kHeapEndSegment - kHeapSegment) * 16u;
  // Bytes used in the data segment (StaticBytes) and the stack segment (LocalBytes).
  std::uint32_t data_top = 0;
  std::uint32_t stack_top = 0;
  // The run-time's generator.
  std::uint32_t random_state = 0;
  // What the last reads of port 3DAh told about the program's polling loop.
  InputStatusPoll status_poll;
  // The console's text attribute.
  std::uint8_t text_attribute = console::kNormalAttribute;
  // The test hook that sees every software interrupt first.
  InterruptHook interrupt_hook;
};

ProcessState& process_state();
void reset_process_state();

}  // namespace pc::detail
