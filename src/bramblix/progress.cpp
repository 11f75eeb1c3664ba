/*
 * Turns a snapshot of the run into one line of text and decides when that line reaches stderr.
 * format_progress takes the share done, by frames or by song position, and projects the remaining
 * time from the time elapsed. ProgressPrinter knows nothing of the contents: it keeps the time the
 * next line is due and drops calls that come earlier, unless forced.
 */
#include "progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bramblix {

namespace {

constexpr double kRowsPerOrder = 64.0;
constexpr double kShareBeforeAnEstimate = 0.005;

}  // namespace

double share_done(const Progress& p) {
  // Frames count only when a length was asked for; a recording without one is measured by song
  // position like a show.
  if (p.frames && p.length_frames > 0) {
    return std::clamp(static_cast<double>(*p.frames) / static_cast<double>(p.length_frames), 0.0,
                      1.0);
  }
  const double span = p.end_order - p.start_order;
  // A start at or past the end order counts as done, which also avoids dividing by zero.
  if (span <= 0) return 1.0;
  // Order 11, row 32, on the way from 0 to 25 gives 11.5 / 25 = 0.46.
  return std::clamp((p.seq + p.pos / kRowsPerOrder - p.start_order) / span, 0.0, 1.0);
}

std::string clock_text(double seconds) {
  // Rounded before it is split, so 59.6 seconds becomes 1:00 and not 0:60.
  const long s = std::lround(std::max(seconds, 0.0));
  char text[24];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

std::string format_progress(const Progress& p) {
  const bool known = p.end_known || (p.frames && p.length_frames > 0);
  const double done = share_done(p);
  std::string to_go = "?:??";
  if (done >= 1.0) {
    to_go = "0:00";
  } else if (done >= kShareBeforeAnEstimate && p.elapsed_s > 0) {
    // At 41 seconds and 0.47 done, 41 * 0.53 / 0.47 is about 46, shown as 0:46.
    to_go = clock_text(p.elapsed_s * (1.0 - done) / done);
  }
  char text[96];
  std::snprintf(text, sizeof text, "%02d:%02d", p.seq, p.pos);
  std::string line =
      (p.program.empty() ? "" : p.program + "  ") + (p.song.empty() ? "" : p.song + "  ") + text;
  if (p.frames && known) {
    // The cast cuts the fraction off, so 99.9 percent shows as 99 and 100 appears only at the end.
    std::snprintf(text, sizeof text, "  %3d%%  %lld frames", static_cast<int>(done * 100.0),
                  static_cast<long long>(*p.frames));
    line += text;
  } else if (p.frames) {
    line += "  " + std::to_string(*p.frames) + " frames";
  }
  line += "  elapsed " + clock_text(p.elapsed_s);
  return line + (known ? "  about " + to_go + " to go" : "  time to go unknown");
}

std::string recording_facts(double seconds, std::int64_t frames, std::uintmax_t bytes) {
  // Working in whole hundredths lets rounding carry: 62.37 seconds is 6237, which splits into 1
  // minute, 2 seconds and 37.
  const long hundredths = std::lround(std::max(seconds, 0.0) * 100.0);
  char text[96];
  std::snprintf(text, sizeof text, "%ld:%02ld.%02ld, %lld frames, %.1f MB", hundredths / 6000,
                hundredths / 100 % 60, hundredths % 100, static_cast<long long>(frames),
                static_cast<double>(bytes) / 1e6);
  return text;
}

ProgressPrinter::Style ProgressPrinter::style_for(bool quiet, bool stderr_is_terminal) {
  if (quiet) return Style::kNone;
  return stderr_is_terminal ? Style::kInPlace : Style::kLines;
}

// The due time sets each style's start: never for kNone, after five seconds for plain lines, at
// once in place.
ProgressPrinter::ProgressPrinter(Style style, std::string what, Clock::time_point began)
    : style_(style),
      what_(std::move(what)),
      next_(style == Style::kNone    ? Clock::time_point::max()
            : style == Style::kLines ? began + std::chrono::seconds(5)
                                     : began) {}

void ProgressPrinter::print(const std::string& line, Clock::time_point now, bool force) {
  using namespace std::chrono_literals;
  // force overrides the due time but not kNone.
  if (style_ == Style::kNone || (!force && now < next_)) return;
  next_ = now + (style_ == Style::kLines ? 5s : 250ms);
  if (style_ == Style::kInPlace) {
    // Returns to the line's start and erases to its end after the text, so a shorter line leaves
    // no remains of a longer one.
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
  } else {
    std::fprintf(stderr, "bramblix: %s%s\n", what_.empty() ? "" : (what_ + " ").c_str(),
                 line.c_str());
  }
  std::fflush(stderr);
}

void ProgressPrinter::clear() {
  if (style_ == Style::kInPlace) std::fputs("\r\x1b[K", stderr);
}

}  // namespace bramblix
