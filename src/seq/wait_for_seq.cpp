// The picture waits: on the song's sequence position, or on a key when no player answered.
#include <cstdio>

#include "pc/console.h"
#include "pc/shared.h"
#include "seq/rundale.h"
#include "sync/cdvt.h"

namespace Rundale {

namespace {
// A slide show: each picture stays up until a key is pressed.
void WaitForKey() {
  static bool told = false;
  if (!told) {
    std::fputs(
        "rundale: no module player is running, so each picture stays up until a key "
        "is pressed.\n",
        stderr);
    told = true;
  }
  pc::idle_until([] { return pc::console::key_pressed(); });
  pc::console::take_key();
}
}  // namespace

void WaitForSeq(std::uint8_t threshold) {
  if (CDVT::DVTInfo.is_null()) {
    WaitForKey();
    return;
  }
  // The player moves `seq` at any moment: read it from the record on every pass.
  pc::idle_until([threshold] { return pc::shared_load8(&CDVT::Record()->seq) >= threshold; });
}

}  // namespace Rundale
