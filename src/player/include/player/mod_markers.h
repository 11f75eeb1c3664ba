// Sync markers of a ProTracker-style module: effect 8xx in the pattern data says "semaphore xx
// is reached on this row". They are read from the file's own bytes, because the mixer either
// drops the effect or would play it as a panning change.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace player {

class MarkerTable {
 public:
  // Scans a module file. Anything that is not a 31-sample module with a known signature gives
  // an empty table.
  static MarkerTable scan(std::span<const std::uint8_t> file);

  bool is_mod() const { return channels_ > 0; }
  int channels() const { return channels_; }
  // The semaphores set on `row` of the pattern played at `order` (none when out of range).
  std::span<const std::uint8_t> at(int order, int row) const;

 private:
  int channels_ = 0;
  std::vector<std::uint8_t> orders_;                             // pattern of each order
  std::vector<std::vector<std::vector<std::uint8_t>>> markers_;  // [pattern][row] -> semaphores
};

}  // namespace player
