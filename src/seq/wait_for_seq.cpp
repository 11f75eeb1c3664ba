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
  // The player moves `seq` at any moment: read it from the record on every pass, which comes
  // whenever it moved.
  const std::uint8_t* seq = &CDVT::Record()->seq;
  pc::idle_until_moved(seq, 1, [seq, threshold] { return pc::shared_load8(seq) >= threshold; });
}

}  // namespace Rundale
