// The picture files of the show: 320 x 200, 8 bits per pixel, uncompressed BMP. A 54-byte
// header, a 256-entry colour table (blue, green, red, reserved) at offset 54, and the rows,
// bottom row first, from the offset in `headersize`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#pragma pack(push, 1)
struct BMPHEAD {
  std::int8_t id[2];
  std::int32_t filesize;
  std::int16_t reserved[2];
  std::int32_t headersize;  // offset of the pixel data; only its low 16 bits are used
  std::int32_t infoSize;
  std::int32_t width;
  std::int32_t depth;
  std::int16_t biPlanes;
  std::int16_t bits;
  std::int32_t biCompression;
  std::int32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::int32_t biClrUsed;
  std::int32_t BiClrImportant;
};
#pragma pack(pop)

static_assert(sizeof(BMPHEAD) == 54);
static_assert(offsetof(BMPHEAD, headersize) == 10);
static_assert(offsetof(BMPHEAD, BiClrImportant) == 50);

inline constexpr long kColourTableOffset = 54;
inline constexpr std::size_t kColourTableBytes = 1024;
// Where the rows start in a file laid out as above: right after the colour table.
inline constexpr std::int32_t kPixelDataOffset = kColourTableOffset + kColourTableBytes;
inline constexpr std::size_t kPixelDataBytes = 320 * 200;

// A seek from the start of the file as DOS makes it: the position is an unsigned 32-bit
// number, so a negative offset lands far beyond the end of the file, where reads find nothing.
inline void DosSeek(std::FILE* file, std::int32_t offset) {
  std::fseek(file, static_cast<long>(static_cast<std::uint32_t>(offset)), SEEK_SET);
}
