// What tests use of the stand-in PC besides what the programs use: an in-process machine.
#pragma once

#include "pc/machine.h"

namespace pc::test {

// An in-process machine without a host or window: the memory, ports, BIOS and clock work as in a
// program, and this process starts like a fresh program. Replaces any machine this process had.
void start_machine(const Options& options = {.headless = true});
void stop_machine();

}  // namespace pc::test
