/*
 * Finds the 8xx effects of a MOD file straight from its bytes and keeps their parameters by
 * pattern and row. scan reads the signature, the order list and the pattern cells once; at then
 * turns an order and a row into that row's parameters. A file with an unknown signature gives an
 * empty table, and a cut one has no rows for the patterns that are missing.
 */
#include "player/mod_markers.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "player/mod_layout.h"

namespace player {

namespace {

using namespace mod_layout;

// Channels named by the signature at 1080, or 0 when it is none this table knows.
int channels_of(const std::uint8_t* tag) {
  const auto is = [tag](const char* s) { return std::memcmp(tag, s, 4) == 0; };
  if (is("M.K.") || is("M!K!") || is("FLT4") || is("4CHN")) return 4;
  // "8CHN" gives 8; the form with two digits below gives 16 for "16CH".
  if (std::isdigit(tag[0]) && std::memcmp(tag + 1, "CHN", 3) == 0) return tag[0] - '0';
  if (std::isdigit(tag[0]) && std::isdigit(tag[1]) && tag[2] == 'C' && tag[3] == 'H') {
    return (tag[0] - '0') * 10 + (tag[1] - '0');
  }
  return 0;
}

}  // namespace

MarkerTable MarkerTable::scan(std::span<const std::uint8_t> file) {
  MarkerTable table;
  if (file.size() < kPatternsAt) return table;
  const int channels = channels_of(file.data() + kSignatureAt);
  if (channels <= 0 || channels > 32) return table;
  table.channels_ = channels;

  // The length byte can be as high as 255, so it is held to the number of order slots.
  const std::size_t length = std::min<std::size_t>(file[kSongLengthAt], kOrderSlots);
  table.orders_.assign(file.begin() + kOrdersAt, file.begin() + kOrdersAt + length);
  // The file holds as many patterns as the highest entry of all 128 order slots names.
  const int patterns =
      *std::max_element(file.begin() + kOrdersAt, file.begin() + kOrdersAt + kOrderSlots) + 1;

  const std::size_t row_bytes = static_cast<std::size_t>(channels) * kCellBytes;
  const std::size_t pattern_bytes = row_bytes * kRowsPerPattern;
  table.markers_.resize(patterns);
  for (int p = 0; p < patterns; ++p) {
    const std::size_t start = kPatternsAt + p * pattern_bytes;
    if (start + pattern_bytes > file.size()) break;  // a cut-off file: no markers past its end
    auto& rows = table.markers_[p];
    rows.resize(kRowsPerPattern);
    for (int r = 0; r < kRowsPerPattern; ++r) {
      for (int c = 0; c < channels; ++c) {
        const std::uint8_t* cell = file.data() + start + r * row_bytes + c * kCellBytes;
        if (CellEffect(cell) == 0x8) rows[r].push_back(CellParam(cell));
      }
    }
  }
  return table;
}

// The span points into the table, so it is valid only while the table lives. An order past the
// song's length or a missing pattern gives an empty one.
std::span<const std::uint8_t> MarkerTable::at(int order, int row) const {
  if (order < 0 || order >= static_cast<int>(orders_.size())) return {};
  const std::size_t pattern = orders_[order];
  if (pattern >= markers_.size() || row < 0 || row >= static_cast<int>(markers_[pattern].size())) {
    return {};
  }
  return markers_[pattern][row];
}

}  // namespace player
