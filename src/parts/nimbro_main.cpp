/*
 * Boots the machine layer, runs the tunnel effect up to its end position and passes the run's exit
 * code to the exit call.
 */
#include "parts/nimbro_tunnel.h"
#include "parts/run_part.h"
#include "parts/song_plan.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv,
           {.heap_bytes = 65536,
            .help = "NIMBRO: a flight down a textured tunnel, until song position 6, row 32"});
  parts::NimbroTunnel effect;
  pc::dos::exit_program(
      parts::RunPart(effect, {.name = "nimbro", .end = parts::kNimbroEnd}).exit_code);
}
