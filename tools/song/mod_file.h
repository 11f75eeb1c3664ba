// A 4-channel "M.K." module held in memory, and its encoding as the bytes of a .MOD file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/mod_layout.h"

namespace song {

constexpr int kRows = mod_layout::kRowsPerPattern;
constexpr int kChannels = 4;
constexpr int kSampleSlots = mod_layout::kSampleSlots;

struct Sample {
  std::string name;
  std::vector<std::int8_t> data;  // even length; the encoder pads an odd one
  std::uint8_t volume = 64;       // default volume 0..64
  std::uint32_t loopStart = 0;    // in bytes, even
  std::uint32_t loopLength = 0;   // in bytes, even; 0 = one-shot
};

// Sample 1..31 (0 keeps the channel's sample), Amiga period (0 = no note), effect 0..15, param.
using Cell = mod_layout::Cell;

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
