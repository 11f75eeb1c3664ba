// Small ProTracker modules made by the tests: 4 channels, one looped square-wave sample.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace player_test {

struct Cell {
  std::uint16_t period = 0;
  std::uint8_t sample = 0;
  std::uint8_t effect = 0;
  std::uint8_t param = 0;
};

class TestMod {
 public:
  static constexpr int kRows = 64;
  static constexpr int kChannels = 4;
  using Pattern = std::array<std::array<Cell, kChannels>, kRows>;

  // `patterns` patterns played in `orders` order. Every row of channel 0 plays a note, so the
  // song makes sound throughout.
  TestMod(int patterns, std::vector<std::uint8_t> orders) : orders_(std::move(orders)) {
    patterns_.resize(patterns);
    for (auto& p : patterns_) {
      for (auto& row : p) row[0] = Cell{428, 1, 0, 0};
    }
  }
  Cell& cell(int pattern, int row, int channel) { return patterns_[pattern][row][channel]; }
  // Ticks per row from the first row of the song on.
  void set_speed(std::uint8_t ticks) { cell(orders_[0], 0, 3) = Cell{0, 0, 0xF, ticks}; }

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out(20, 0);
    const char* title = "test song";
    for (int i = 0; title[i]; ++i) out[i] = static_cast<std::uint8_t>(title[i]);
    constexpr int kSampleWords = 32;
    for (int s = 0; s < 31; ++s) {
      std::array<std::uint8_t, 30> header{};
      if (s == 0) {
        header[22] = 0;
        header[23] = kSampleWords;  // length in words, big-endian
        header[25] = 64;            // volume
        header[29] = kSampleWords;  // loop over the whole sample
      } else {
        header[29] = 1;
      }
      out.insert(out.end(), header.begin(), header.end());
    }
    out.push_back(static_cast<std::uint8_t>(orders_.size()));
    out.push_back(127);
    std::array<std::uint8_t, 128> order_table{};
    for (std::size_t i = 0; i < orders_.size(); ++i) order_table[i] = orders_[i];
    out.insert(out.end(), order_table.begin(), order_table.end());
    for (char c : signature_) out.push_back(static_cast<std::uint8_t>(c));
    for (const Pattern& p : patterns_) {
      for (const auto& row : p) {
        for (const Cell& c : row) {
          out.push_back(static_cast<std::uint8_t>((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
          out.push_back(static_cast<std::uint8_t>(c.period & 0xFF));
          out.push_back(static_cast<std::uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
          out.push_back(c.param);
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
