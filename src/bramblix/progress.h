// The progress line of a run without a window, for a show and for a recording alike: what runs,
// where the song is, how long it has run and about how long it has to go; and how the line
// reaches the terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace bramblix {

// The order the default show ends at: its last picture waits for it.
inline constexpr int kShowEndOrder = 25;

struct Progress {
  std::string program;  // the running program ("orbika.exe"); empty when not known
  int seq = 0;          // the song position heard
  int pos = 0;
  double elapsed_s = 0;  // machine time of a show, wall time of a recording, since it began
  int start_order = 0;   // where the song started (--from)
  int end_order = kShowEndOrder;
  // A recording's frames so far, and the length asked for (0: until the show ends).
  std::optional<std::int64_t> frames;
  std::int64_t length_frames = 0;
  std::string song;       // the song's title ("astrell calling"); empty when it has none
  bool end_known = true;  // false: the song never reaches end_order, so nothing tells the end
};

// How much of the way is done, 0 to 1: the frames against the length asked for, or else the song
// position (64 rows an order) from the start order to the end order.
double share_done(const Progress& progress);

// "orbika.exe  astrell calling  11:32  elapsed 1:05  about 0:58 to go", and for a recording
// "orbika.exe  11:32   47%  3312 frames  elapsed 0:41  about 0:46 to go". The time to go is the
// pace so far applied to what is left; "?:??" until half a percent is done, 0:00 at the end.
// When the end is not known (a song that never reaches the end order, no length asked for), the
// line ends "time to go unknown", and a recording's share is left out.
std::string format_progress(const Progress& progress);

// "1:05": a time in whole minutes and seconds.
std::string clock_text(double seconds);

// "1:02.37, 4371 frames, 3.2 MB": what a recording wrote.
std::string recording_facts(double seconds, std::int64_t frames, std::uintmax_t bytes);

// Puts the line on standard error: on a terminal one line rewritten in place four times a
// second, otherwise a plain line every five seconds (the first after five), or nothing at all.
class ProgressPrinter {
 public:
  enum class Style { kNone, kInPlace, kLines };
  using Clock = std::chrono::steady_clock;
  // Nothing with --quiet; in place on a terminal; plain lines otherwise.
  static Style style_for(bool quiet, bool stderr_is_terminal);

  // `what` names the run in a plain line ("recording" gives "bramblix: recording ...").
  ProgressPrinter(Style style, std::string what, Clock::time_point began = Clock::now());

  Style style() const { return style_; }
  // When the next line is due (never, for kNone).
  Clock::time_point next_due() const { return next_; }
  // Prints the line when it is due or `force`d; the next one is due a step later.
  void print(const std::string& line, Clock::time_point now, bool force = false);
  // Clears the line rewritten in place, before another line is written.
  void clear();

 private:
  Style style_;
  std::string what_;
  Clock::time_point next_;
};

}  // namespace bramblix
