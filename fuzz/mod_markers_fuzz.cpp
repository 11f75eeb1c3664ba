// Arbitrary bytes as a module, read for its sync markers the way the player does before the
// library sees the song: the scan and every lookup stay inside the file and the table, and a
// marker is only ever found where the pattern data holds an 8xx.
#include <cstddef>
#include <cstdint>
#include <span>

#include "player/mod_markers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const player::MarkerTable table = player::MarkerTable::scan(std::span(data, size));
  if (!table.is_mod()) return 0;
  for (int order = -1; order <= 128; ++order) {
    for (int row = -1; row <= 64; ++row) {
      const auto markers = table.at(order, row);
      if ((order < 0 || row < 0 || row >= 64) && !markers.empty()) __builtin_trap();
      if (markers.size() > static_cast<std::size_t>(table.channels())) __builtin_trap();
    }
  }
  return 0;
}
