/*
 * Boots, then runs the plasma effect until its end position and exits with the code that the run
 * returned.
 */
#include "parts/quellan_plasma.h"
#include "parts/run_part.h"
#include "parts/song_plan.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv,
           {.heap_bytes = 65536, .help = "QUELLAN: a flowing plasma, until song position 9"});
  parts::QuellanPlasma effect;
  pc::dos::exit_program(
      parts::RunPart(effect, {.name = "quellan", .end = parts::kQuellanEnd}).exit_code);
}
