// A program for the player to run: it finds the player, starts the song the way spinring does,
// follows it, asks for a jump, waits for a marker, and ends with exit code 42 when all of that
// worked (another code says which step failed).
#include <cstdio>
#include <cstdlib>

#include "pc/machine.h"
#include "pc/shared.h"
#include "pc/time.h"
#include "sync/cdvt.h"
#include "sync/torus_dvt.h"

namespace {

// Waits up to 60 s of machine time for `done`.
template <class F>
bool wait_for(F done) {
  const std::int64_t until = pc::machine_ns() + 60'000'000'000;
  while (!done()) {
    if (pc::machine_ns() > until) return false;
    pc::idle();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  pc::ProgramSetup setup;
  setup.help = "test program for the module player";
  pc::boot(argc, argv, setup);
  if (std::FILE* f = std::fopen("probe-started", "w")) std::fclose(f);  // shows that it ran
  if (!TorusDVT::DVT_Detect()) return 10;
  TorusDVT::DVT_Command0();
  TorusDVT::DVT_WaitForStart();  // returns once 25 ticks were heard
  if (CDVT::DVT_Init() != 1) return 11;
  if (CDVT::DVT_GetSoundVolume() != 64) return 12;  // "/v:64" of the options file

  CDVT::DVT_JumpPos(1, 32);
  const bool landed = wait_for([] {
    std::uint8_t seq = 0, pos = 0;
    TorusDVT::DVT_GetSongPos(seq, pos);
    return seq == 1 && pos >= 32 && pc::shared_load8(&CDVT::Record()->jumpNewPos) == 0;
  });
  if (!landed) return 13;
  // Row 40 of order 1 carries marker 805.
  if (!wait_for([] { return CDVT::DVT_GetSemaphore(5) != 0; })) return 14;
  std::uint8_t seq = 0, pos = 0;
  TorusDVT::DVT_GetSongPos(seq, pos);
  if (seq != 1 || pos < 40) return 15;
  // For measurements: stay a while with the song playing.
  if (const char* hold = std::getenv("PROBE_HOLD_MS")) {
    pc::delay(static_cast<std::uint16_t>(std::atoi(hold)));
  }
  return 42;
}
