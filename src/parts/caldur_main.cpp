/*
 * Boots the machine before building the effect, then runs it up to kCaldurEnd and exits with the
 * run's code. continue_screen is set because the credits open out from a picture already on
 * screen.
 */
#include "parts/caldur_credits.h"
#include "parts/run_part.h"
#include "parts/song_plan.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv,
           {.heap_bytes = 65536,
            .help = "CALDUR: the picture fade's frame opens out to the whole screen: credits and "
                    "greetings over a turning, zooming backdrop with copper bars, until song "
                    "position 23"});
  parts::CaldurCredits effect;
  pc::dos::exit_program(
      parts::RunPart(effect, {.name = "caldur", .end = parts::kCaldurEnd, .continue_screen = true})
          .exit_code);
}
