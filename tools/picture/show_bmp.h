// The picture file the show reads: a BMP with the 40-byte information header, 8 bits per
// pixel, uncompressed, 320 x 200, the 256-entry colour table at 54 and the rows, bottom row
// first, at 1078.
#pragma once

#include <cstdint>
#include <vector>

#include "reduce_colours.h"

namespace picture {

inline constexpr std::uint32_t kHeaderBytes = 54;
inline constexpr std::uint32_t kInfoHeaderBytes = 40;
inline constexpr std::uint32_t kColourTableAt = kHeaderBytes;
inline constexpr std::uint32_t kPixelsAt = kColourTableAt + 256 * 4;  // 1078
inline constexpr std::uint32_t kPixelBytes = kScreenWidth * kScreenHeight;
inline constexpr std::uint32_t kFileBytes = kPixelsAt + kPixelBytes;  // 65078

std::vector<std::uint8_t> encode_show_bmp(const IndexedScreen& screen);

}  // namespace picture
