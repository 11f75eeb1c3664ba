// What a person sees while the show is recorded: a progress line on standard error, and the one
// line that says what was written.
#pragma once

#include <cstdint>
#include <string>

#include "progress_line.h"

namespace player {

struct RecordingProgress {
  std::string program;  // the running program; empty when not known
  int seq = 0;          // the song position heard
  int pos = 0;
  int start_order = 0;  // where the song started (--from)
  int end_order = kShowEndOrder;
  std::int64_t frames = 0;         // display frames recorded
  std::int64_t length_frames = 0;  // frames the recording is to have; 0: until the show ends
  double elapsed_s = 0;            // wall time since the recording began
};

// "orbika.exe  11:32  47%  3312 frames  elapsed 0:41  about 0:46 to go". The share done is the
// frames against the length asked for, or else the song position against the order the show
// ends at (the positions its parts wait for lie on the way); the time to go is the wall time so
// far applied to the share left, "?:??" until half a percent is done.
std::string format_recording_progress(const RecordingProgress& progress);

// "1:02.37, 4371 frames, 3.2 MB".
std::string recording_facts(double seconds, std::int64_t frames, std::uintmax_t bytes);

}  // namespace player
