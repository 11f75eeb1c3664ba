/*
 * Sends command 2, which DVT_WaitForStart repeats on each pass of its wait.
 */
#include "pc/regs.h"
#include "sync/torus_dvt.h"

namespace TorusDVT {

void DVT_Command2() {
  if (DVTFound) pc::far_call(DVTEntry, 2);
}

}  // namespace TorusDVT
