// The progress line of a run without a window: what runs, where the song is, how long the show
// has run and about how long it has to go.
#pragma once

#include <string>

namespace player {

// The order the default show ends at: its last picture waits for it.
inline constexpr int kShowEndOrder = 25;

struct ProgressState {
  std::string program;  // the running program ("orbika.exe"); empty when not known
  int seq = 0;          // the song position heard
  int pos = 0;
  double elapsed_s = 0;  // machine time since the show began
  int start_order = 0;   // where the song started (--from)
  int end_order = kShowEndOrder;
};

// "orbika.exe  11:32  elapsed 1:05  about 0:58 to go". The time to go is the pace so far (orders
// heard per second, counting 64 rows an order) applied to the orders left before the end; it is
// "?:??" until a little of the song has been heard, and 0:00 once the end is reached.
std::string format_progress(const ProgressState& state);

// "1:05": a time in whole minutes and seconds.
std::string clock_text(double seconds);

}  // namespace player
