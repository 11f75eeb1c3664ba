// A program for the player to run with --from: it starts the song the way RUNDALE does and
// checks that the song stands at the order named in START_PROBE_ORDER before and after the
// start, so a hold for that order ends at once. Exit code 42 when it does (another code says
// which check failed).
#include <cstdlib>

#include "pc/machine.h"
#include "pc/shared.h"
#include "sync/cdvt.h"

int main(int argc, char** argv) {
  pc::ProgramSetup setup;
  setup.help = "test program for the player's start order";
  pc::boot(argc, argv, setup);
  const char* order_text = std::getenv("START_PROBE_ORDER");
  if (order_text == nullptr) return 9;
  const int order = std::atoi(order_text);
  if (CDVT::DVT_Init() != 1) return 10;
  if (pc::shared_load8(&CDVT::Record()->seq) != order) return 11;
  CDVT::DVT_CallPlayer(3);
  CDVT::DVT_CallPlayer(0);
  CDVT::DVT_WaitForStart();  // 25 ticks heard: the song plays
  if (pc::shared_load8(&CDVT::Record()->seq) != order) return 12;
  if (pc::shared_load8(&CDVT::Record()->pos) != 0) return 13;
  return 42;
}
