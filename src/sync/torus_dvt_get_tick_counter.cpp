#include "pc/shared.h"
#include "torus_record.h"

namespace TorusDVT {

// One atomic 32-bit read stands for the two halves read with interrupts disabled: the value is
// never half-written.
std::uint32_t DVT_GetTickCounter() {
  if (!DVTFound) return 0;
  return pc::shared_load32(&Record()->tickCounter);
}

}  // namespace TorusDVT
