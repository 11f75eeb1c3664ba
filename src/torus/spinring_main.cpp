/*
 * Boots with a 65536-byte heap, the source of the frame buffer, and exits with RunSpinring's code.
 */
#include "pc/dos.h"
#include "pc/machine.h"
#include "torus/spinring.h"

int main(int argc, char** argv) {
  pc::boot(
      argc, argv,
      {.heap_bytes = 65536,
       .help = "spinring: starts the song and shows the turning torus until a key is pressed"});
  pc::dos::exit_program(Spinring::RunSpinring());
}
