/*
 * Sends command 0 through DVTEntry, or nothing while DVTFound is false.
 */
#include "pc/regs.h"
#include "sync/torus_dvt.h"

namespace TorusDVT {

void DVT_Command0() {
  if (DVTFound) pc::far_call(DVTEntry, 0);
}

}  // namespace TorusDVT
