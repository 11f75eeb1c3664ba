// loader.exe: the sound-card loader, the first program the user runs.
#include "loader/loader.h"
#include "pc/dos.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv,
           {.text_only = true,
            .help = "Asks for the sound card and writes the player's options file BRAMBLIX.VTO"});
  pc::dos::exit_program(loader::RunLoader());
}
