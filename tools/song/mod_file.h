// A 4-channel "M.K." module held in memory, and its encoding as the bytes of a .MOD file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace song {

constexpr int kRows = 64;
constexpr int kChannels = 4;
constexpr int kSampleSlots = 31;

struct Sample {
  std::string name;
  std::vector<std::int8_t> data;  // even length; the encoder pads an odd one
  std::uint8_t volume = 64;       // default volume 0..64
  std::uint32_t loopStart = 0;    // in bytes, even
  std::uint32_t loopLength = 0;   // in bytes, even; 0 = one-shot
};

struct Cell {
  std::uint8_t sample = 0;   // 1..31, 0 = keep the channel's sample
  std::uint16_t period = 0;  // Amiga period, 0 = no note
  std::uint8_t effect = 0;   // 0..15
  std::uint8_t param = 0;
};

struct Pattern {
  std::array<std::array<Cell, kChannels>, kRows> rows{};
};

struct Module {
  std::string title;
  std::vector<Sample> samples;       // slot 1 first, at most 31
  std::vector<std::uint8_t> orders;  // pattern numbers, 1..128 of them
  std::vector<Pattern> patterns;
};

// The file's bytes: header, order table, patterns, then the sample data.
std::vector<std::uint8_t> EncodeMod(const Module& module);

}  // namespace song
