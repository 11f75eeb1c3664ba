// RUNDALE: the show sequencer, run by the module player.
#include "pc/machine.h"
#include "seq/rundale.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv,
           {.help = "RUNDALE, the show sequencer: runs the parts of the show and shows its "
                    "pictures in step with the song"});
  Rundale::RunShow();
  return 0;
}
