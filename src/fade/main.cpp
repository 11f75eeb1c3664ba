// VESPIN: the picture-fade part, run by RUNDALE.
#include "fade/vespin.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv,
           {.help = "VESPIN, the picture-fade part: fades the halves of caldur.bmp in and out, "
                    "then a frame"});
  return Vespin::RunVespin();
}
