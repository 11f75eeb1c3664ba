#include "parts/caldur_credits.h"
#include "parts/run_part.h"
#include "parts/song_plan.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv,
           {.heap_bytes = 65536,
            .help = "CALDUR: credits and greetings inside the picture fade's frame, until song "
                    "position 23"});
  parts::CaldurCredits effect;
  pc::dos::exit_program(
      parts::RunPart(effect, {.name = "caldur", .end = parts::kCaldurEnd, .continue_screen = true})
          .exit_code);
}
