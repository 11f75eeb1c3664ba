// A program for the recording tests: it starts the song as the show does, then copies a whole frame
// at every retrace, each one a plain colour that differs from the one before, until the song
// reaches order 1; then it shows white for half a second and ends. With PROBE_FOREVER set it never
// ends.
#include <cstdint>
#include <cstdlib>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/regs.h"
#include "sync/cdvt.h"
#include "sync/torus_dvt.h"

namespace {

constexpr std::uint32_t kScreenBytes = 64000;
constexpr std::uint8_t kWhite = 15;

void show(pc::FarPtr frame, std::uint8_t colour) {
  pc::block_fill(frame, colour, kScreenBytes);
  pc::block_copy(pc::kVideoMemory, frame, kScreenBytes);  // waits for the retrace
}

}  // namespace

int main(int argc, char** argv) {
  pc::boot(argc, argv, {.heap_bytes = 65536, .help = "test program for recording"});
  if (!TorusDVT::DVT_Detect()) return 10;
  // Started as the show starts it: from its beginning, then resumed.
  if (CDVT::DVT_Init() != 1) return 11;
  CDVT::DVT_CallPlayer(3);
  CDVT::DVT_CallPlayer(0);
  CDVT::DVT_WaitForStart();
  pc::REGS regs{};
  regs.x.ax = 0x13;
  pc::int86(0x10, &regs, &regs);
  const pc::FarPtr frame = pc::farmalloc(kScreenBytes);
  const bool forever = std::getenv("PROBE_FOREVER") != nullptr;
  for (int n = 0;; ++n) {
    std::uint8_t seq = 0;
    std::uint8_t pos = 0;
    TorusDVT::DVT_GetSongPos(seq, pos);
    if (seq >= 1 && !forever) break;
    show(frame, static_cast<std::uint8_t>(1 + n % 8));
  }
  for (int n = 0; n < 35; ++n) show(frame, kWhite);
  return 0;
}
