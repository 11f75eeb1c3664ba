/*
 * Boots with a 65536-byte heap, the source of the frame buffer, and exits with RunOrbika's code.
 */
#include "pc/dos.h"
#include "pc/machine.h"
#include "torus/orbika.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv,
           {.heap_bytes = 65536,
            .help = "ORBIKA: the turning copper torus of the show, until song position 13"});
  pc::dos::exit_program(Orbika::RunOrbika());
}
