#include "pc/regs.h"
#include "pc/shared.h"
#include "torus_record.h"

namespace TorusDVT {

void DVT_WaitForStart() {
  if (!DVTFound) return;
  pc::far_call(DVTEntry, 3);
  pc::shared_store32(&Record()->tickCounter, 0);
  // The poll comes before each comparison, so command 2 goes out at least once.
  do {
    DVT_Command2();
    pc::idle();
  } while (DVT_GetTickCounter() < 25);
  pc::shared_store32(&Record()->tickCounter, 0);
}

}  // namespace TorusDVT
