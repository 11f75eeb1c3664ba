// Small ProTracker modules made by the tests: 4 channels, one looped square-wave sample.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "player/mod_layout.h"

namespace player_test {

using Cell = mod_layout::Cell;  // sample, period, effect, param

class TestMod {
 public:
  static constexpr int kRows = mod_layout::kRowsPerPattern;
  static constexpr int kChannels = 4;
  using Pattern = std::array<std::array<Cell, kChannels>, kRows>;

  // `patterns` patterns played in `orders` order. Every row of channel 0 plays a note, so the
  // song makes sound throughout.
  TestMod(int patterns, std::vector<std::uint8_t> orders) : orders_(std::move(orders)) {
    patterns_.resize(patterns);
    for (auto& p : patterns_) {
      for (auto& row : p) row[0] = Cell{1, 428, 0, 0};
    }
  }
  Cell& cell(int pattern, int row, int channel) { return patterns_[pattern][row][channel]; }
  // Ticks per row from the first row of the song on.
  void set_speed(std::uint8_t ticks) { cell(orders_[0], 0, 3) = Cell{0, 0, 0xF, ticks}; }

  std::vector<std::uint8_t> bytes() const {
    using namespace mod_layout;
    std::vector<std::uint8_t> out(kTitleBytes, 0);
    const char* title = "test song";
    for (int i = 0; title[i]; ++i) out[i] = static_cast<std::uint8_t>(title[i]);
    constexpr int kSampleWords = 32;
    for (int s = 0; s < kSampleSlots; ++s) {
      std::array<std::uint8_t, kSampleHeaderBytes> header{};
      if (s == 0) {
        header[kSampleLengthAt + 1] = kSampleWords;
        header[kSampleVolumeAt] = 64;
        header[kSampleLoopLengthAt + 1] = kSampleWords;  // loop over the whole sample
      } else {
        header[kSampleLoopLengthAt + 1] = 1;
      }
      out.insert(out.end(), header.begin(), header.end());
    }
    out.push_back(static_cast<std::uint8_t>(orders_.size()));
    out.push_back(127);
    std::array<std::uint8_t, kOrderSlots> order_table{};
    for (std::size_t i = 0; i < orders_.size(); ++i) order_table[i] = orders_[i];
    out.insert(out.end(), order_table.begin(), order_table.end());
    for (char c : signature_) out.push_back(static_cast<std::uint8_t>(c));
    for (const Pattern& p : patterns_) {
      for (const auto& row : p) {
        for (const Cell& c : row) {
          const auto cell = PackCell(c);
          out.insert(out.end(), cell.begin(), cell.end());
        }
      }
    }
    for (int i = 0; i < kSampleWords * 2; ++i) out.push_back(i < kSampleWords ? 0x40 : 0xC0);
    return out;
  }

 private:
  std::vector<std::uint8_t> orders_;
  std::vector<Pattern> patterns_;
  std::array<char, 4> signature_{'M', '.', 'K', '.'};
};

}  // namespace player_test
