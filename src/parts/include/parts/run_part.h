// The frame loop every part shares: find the player, set up the screen, draw a frame per
// retrace until the song reaches the part's end (or, without a player, for a fixed time), and
// leave the screen as the next step of the show expects.
#pragma once

#include <cstdint>

#include "parts/effect.h"
#include "parts/song_moment.h"

namespace parts {

struct PartPlan {
  const char* name = "part";     // for messages
  SongPosition end;              // the part ends when the song reaches this position
  bool continue_screen = false;  // start from the screen as found (no mode set), end on black
                                 // and leave the mode as it is; otherwise set mode 13h at the
                                 // start and text mode at the end. Found in another mode, the
                                 // part sets mode 13h and makes its own start screen.
};

// What a run did, for tests.
struct PartRun {
  int exit_code = 0;
  std::uint32_t frames = 0;
};

PartRun RunPart(Effect& effect, const PartPlan& plan);

}  // namespace parts
