// The virtual display's beam: where it is at a moment of machine time, and when it gets where.
#include "pc/display.h"

#include <algorithm>
#include <cmath>

#include "hardware/display_timing.h"
#include "pc/ports.h"

namespace pc {

namespace {
// Converts between machine time and beam position by arithmetic alone, with no stored state.
// beam_at splits a time into frame, line and dot, and status_bits_at derives the status bits from
// that. The next_ functions and earliest_status go the other way, from the current position to the
// time of a coming event.
constexpr double kLineNs = static_cast<double>(kFrameNs) / kLinesPerFrame;
constexpr double kDotNs = kLineNs / kDotsPerLine;

std::int64_t frame_start_ns(std::int64_t frame) {
  return frame * kFrameNs;
}
// The first nanosecond at which the beam is on `line` (rounded up, so beam_at agrees).
std::int64_t line_start_ns(std::int64_t frame, int line) {
  return frame_start_ns(frame) + static_cast<std::int64_t>(std::ceil(line * kLineNs)) + 1;
}
std::int64_t hblank_start_ns(std::int64_t frame, int line) {
  return frame_start_ns(frame) +
         static_cast<std::int64_t>(std::ceil(line * kLineNs + kVisibleDots * kDotNs)) + 1;
}
}  // namespace

BeamPosition beam_at(std::int64_t t) {
  if (t < 0) t = 0;
  BeamPosition b{};
  b.frame = t / kFrameNs;
  const std::int64_t in_frame = t - frame_start_ns(b.frame);
  b.line = static_cast<int>(static_cast<double>(in_frame) / kLineNs);
  // Floating-point division near the end of a frame can round up to one line too many, so the
  // result is held to the last line; the dot below gets the same treatment.
  if (b.line >= kLinesPerFrame) b.line = kLinesPerFrame - 1;
  const double in_line = static_cast<double>(in_frame) - b.line * kLineNs;
  b.dot = static_cast<int>(in_line / kDotNs);
  if (b.dot >= kDotsPerLine) b.dot = kDotsPerLine - 1;
  return b;
}

std::uint8_t status_bits_at(std::int64_t t) {
  const BeamPosition b = beam_at(t);
  std::uint8_t bits = 0;
  if (b.line >= kVisibleLines || b.dot >= kVisibleDots) bits |= kStatusDisplayDisabled;
  if (b.line >= kRetraceFirstLine && b.line < kRetraceFirstLine + kRetraceLines) {
    bits |= kStatusVerticalRetrace;
  }
  return bits;
}

std::int64_t next_frame_start(std::int64_t t) {
  const BeamPosition b = beam_at(t);
  // A time exactly on a frame start yields the following frame, so t = 0 gives kFrameNs.
  return frame_start_ns(b.frame + 1);
}

std::int64_t next_retrace_start(std::int64_t t) {
  const BeamPosition b = beam_at(t);
  const std::int64_t here = line_start_ns(b.frame, kRetraceFirstLine);
  // The comparison is strict: at or after this frame's retrace start, the answer is the next
  // frame's.
  return here > t ? here : line_start_ns(b.frame + 1, kRetraceFirstLine);
}

namespace detail {

std::int64_t earliest_status(std::int64_t t, unsigned conditions) {
  const BeamPosition b = beam_at(t);
  const std::uint8_t now = status_bits_at(t);
  const bool blank = now & kStatusDisplayDisabled;
  const bool retrace = now & kStatusVerticalRetrace;
  // Each requested condition offers its earliest time and the smallest wins; with no condition
  // bits set, INT64_MAX comes back.
  std::int64_t best = INT64_MAX;
  if (conditions & kWhenDisplayActive) {
    std::int64_t at = t;
    // Horizontal blanking ends with the next line, but from the last visible line onward the
    // picture resumes only with the next frame.
    if (blank)
      at = b.line < kVisibleLines - 1 ? line_start_ns(b.frame, b.line + 1)
                                      : frame_start_ns(b.frame + 1);
    best = std::min(best, at);
  }
  if (conditions & kWhenBlanking) {
    // When not blank, the beam is in the visible part of its line, so this line's own blanking is
    // still ahead.
    best = std::min(best, blank ? t : hblank_start_ns(b.frame, b.line));
  }
  if (conditions & kWhenNoRetrace) {
    best = std::min(best, retrace ? line_start_ns(b.frame, kRetraceFirstLine + kRetraceLines) : t);
  }
  if (conditions & kWhenRetrace) {
    best = std::min(best, retrace ? t : next_retrace_start(t));
  }
  return best;
}

}  // namespace detail

}  // namespace pc
