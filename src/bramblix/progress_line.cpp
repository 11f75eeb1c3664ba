/*
 * Formats a show's progress line from the song position and the time elapsed, both measured from
 * the start order.
 */
#include "progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace player {
namespace {

constexpr double kRowsPerOrder = 64.0;

std::string minutes(double seconds) {
  const long s = std::lround(std::max(seconds, 0.0));
  char text[24];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

std::string clock_text(double seconds) {
  return minutes(seconds);
}

std::string format_progress(const ProgressState& state) {
  const double at = state.seq + state.pos / kRowsPerOrder;
  const double heard = at - state.start_order;
  std::string to_go;
  // Tested first, so a start at or past the end reads 0:00 and not an unknown time.
  if (at >= state.end_order) {
    to_go = "0:00";
  } else if (heard < 1.0 / 16 || state.elapsed_s <= 0) {
    to_go = "?:??";
  } else {
    // At 11.5 of 25 orders after 65 seconds, 13.5 * 65 / 11.5 is about 76, shown as 1:16.
    to_go = minutes((state.end_order - at) * state.elapsed_s / heard);
  }
  char position[16];
  std::snprintf(position, sizeof position, "%02d:%02d", state.seq, state.pos);
  std::string line = state.program.empty() ? "" : state.program + "  ";
  return line + position + "  elapsed " + minutes(state.elapsed_s) + "  about " + to_go + " to go";
}

}  // namespace player
