/*
 * Formats the progress line of a recording and the summary of what it wrote. The time to go is the
 * wall or machine time passed in, scaled by the share left over the share done.
 */
#include "record_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace player {

namespace {

constexpr double kRowsPerOrder = 64.0;

double share_done(const RecordingProgress& p) {
  // A length asked for takes precedence over the song position, since the recording is measured
  // against it.
  if (p.length_frames > 0) {
    return static_cast<double>(p.frames) / static_cast<double>(p.length_frames);
  }
  const double span = p.end_order - p.start_order;
  // An empty or backward span counts as finished instead of dividing by zero.
  if (span <= 0) return 1.0;
  return (p.seq + p.pos / kRowsPerOrder - p.start_order) / span;
}

}  // namespace

std::string format_recording_progress(const RecordingProgress& p) {
  // The raw share can pass 1 when the song plays beyond its end order, or fall below 0 before the
  // start order.
  const double done = std::clamp(share_done(p), 0.0, 1.0);
  std::string to_go = "?:??";
  if (done >= 1.0) {
    to_go = "0:00";
  } else if (done >= 0.005 && p.elapsed_s > 0) {
    to_go = clock_text(p.elapsed_s * (1.0 - done) / done);
  }
  char text[96];
  std::snprintf(text, sizeof text, "%02d:%02d  %3d%%  %lld frames", p.seq, p.pos,
                static_cast<int>(done * 100.0), static_cast<long long>(p.frames));
  const std::string head = p.program.empty() ? "" : p.program + "  ";
  return head + text + "  elapsed " + clock_text(p.elapsed_s) + "  about " + to_go + " to go";
}

std::string recording_facts(double seconds, std::int64_t frames, std::uintmax_t bytes) {
  // 62.37 seconds becomes 6237 hundredths and prints as 1:02.37.
  const long hundredths = std::lround(std::max(seconds, 0.0) * 100.0);
  char text[96];
  std::snprintf(text, sizeof text, "%ld:%02ld.%02ld, %lld frames, %.1f MB", hundredths / 6000,
                hundredths / 100 % 60, hundredths % 100, static_cast<long long>(frames),
                static_cast<double>(bytes) / 1e6);
  return text;
}

}  // namespace player
