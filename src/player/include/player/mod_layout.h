// The layout of a 31-sample ProTracker module file, shared by the song generator, the player's
// marker scan and the tests' small modules. All multi-byte numbers are big-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mod_layout {

inline constexpr std::size_t kTitleBytes = 20;

// 31 sample headers of 30 bytes from offset 20: name, length in words, finetune, volume 0..64,
// loop start and loop length in words (a loop of one word means none).
inline constexpr int kSampleSlots = 31;
inline constexpr std::size_t kSampleHeadersAt = kTitleBytes;
inline constexpr std::size_t kSampleHeaderBytes = 30;
inline constexpr std::size_t kSampleNameBytes = 22;
inline constexpr std::size_t kSampleLengthAt = 22;
inline constexpr std::size_t kSampleFinetuneAt = 24;
inline constexpr std::size_t kSampleVolumeAt = 25;
inline constexpr std::size_t kSampleLoopStartAt = 26;
inline constexpr std::size_t kSampleLoopLengthAt = 28;

// The song length, the restart byte and the 128-entry order table, then the signature.
inline constexpr std::size_t kSongLengthAt = kSampleHeadersAt + kSampleSlots * kSampleHeaderBytes;
inline constexpr std::size_t kRestartAt = kSongLengthAt + 1;
inline constexpr std::size_t kOrdersAt = kSongLengthAt + 2;
inline constexpr std::size_t kOrderSlots = 128;
inline constexpr std::size_t kSignatureAt = kOrdersAt + kOrderSlots;
inline constexpr std::size_t kSignatureBytes = 4;

// The patterns: 64 rows of one 4-byte cell per channel each.
inline constexpr std::size_t kPatternsAt = kSignatureAt + kSignatureBytes;
inline constexpr int kRowsPerPattern = 64;
inline constexpr std::size_t kCellBytes = 4;

static_assert(kSongLengthAt == 950 && kOrdersAt == 952 && kSignatureAt == 1080 &&
              kPatternsAt == 1084);

// One cell: sample number 0..31, Amiga period (12 bits), effect 0..15 and its parameter.
struct Cell {
  std::uint8_t sample = 0;
  std::uint16_t period = 0;
  std::uint8_t effect = 0;
  std::uint8_t param = 0;
};

// The sample number's high nibble and the period's top 4 bits, the period's low byte, the
// sample number's low nibble and the effect, the parameter.
inline std::array<std::uint8_t, kCellBytes> PackCell(const Cell& c) {
  return {static_cast<std::uint8_t>((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)),
          static_cast<std::uint8_t>(c.period & 0xFF),
          static_cast<std::uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)), c.param};
}

inline std::uint8_t CellEffect(const std::uint8_t* cell) {
  return cell[2] & 0x0F;
}
inline std::uint8_t CellParam(const std::uint8_t* cell) {
  return cell[3];
}

}  // namespace mod_layout
