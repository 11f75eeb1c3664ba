/*
 * Boots the machine before building the effect, runs it through RunPart up to kAstrellEnd and
 * exits with the code that the run returns.
 */
#include "parts/astrell_stars.h"
#include "parts/run_part.h"
#include "parts/song_plan.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv,
           {.heap_bytes = 65536,
            .help = "ASTRELL: the opening, stars and the show's name out of the dark, until song "
                    "position 2"});
  parts::AstrellStars effect;
  pc::dos::exit_program(
      parts::RunPart(effect, {.name = "astrell", .end = parts::kAstrellEnd}).exit_code);
}
