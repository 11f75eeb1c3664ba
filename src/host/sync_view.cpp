/*
 * Builds the window's title text, and turns a running count of copies into a rate held steady
 * between measurements.
 */
#include "sync_view.h"

#include <cstdio>

namespace host {

std::string window_title(const std::string& program, const std::string& song_title,
                         std::optional<int> order, std::optional<int> row) {
  std::string title = "bramblix";
  if (!program.empty()) title += " \u2014 " + program;
  if (!song_title.empty()) title += " \u2014 " + song_title;
  if (order) {
    char position[16];
    // Order 11 with row 5 gives "11:05"; an unknown row shows as 00.
    std::snprintf(position, sizeof position, "%d:%02d", *order, row.value_or(0));
    title += std::string(" \u2014 ") + position;
  }
  return title;
}

double CopyRate::update(std::uint32_t copies, std::int64_t machine_ns) {
  constexpr std::int64_t kWindowNs = 500'000'000;
  // The first call, or a clock that went back, only starts a new span and keeps the old rate.
  if (since_ns_ < 0 || machine_ns < since_ns_) {
    copies_ = copies;
    since_ns_ = machine_ns;
    return rate_;
  }
  const std::int64_t elapsed = machine_ns - since_ns_;
  if (elapsed >= kWindowNs) {
    // 30 copies over 600 ms give 50.
    rate_ = static_cast<double>(copies - copies_) * 1e9 / static_cast<double>(elapsed);
    copies_ = copies;
    since_ns_ = machine_ns;
  }
  return rate_;
}

}  // namespace host
