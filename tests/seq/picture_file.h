// Picture files for the tests: the show's BMP layout with any header offset, colour table and
// pixels, and the screen and DAC that reading it must give.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "picture_format/bmphead.h"

namespace picture_file {

// A colour-table entry as the file holds it.
struct Bgr {
  std::uint8_t blue, green, red;
};

inline Bgr DefaultColour(int i) {
  return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
          static_cast<std::uint8_t>(i * 7)};
}
// Pixel (x, y) of the picture, y = 0 the top row.
inline std::uint8_t DefaultPixel(int x, int y) {
  return static_cast<std::uint8_t>(x + 3 * y + 1);
}

// A whole file: 54-byte header with `headersize`, the 256-entry colour table at 54, then the 200
// rows at the low 16 bits of `headersize` (bottom row first), written over whatever is there.
// When that offset is negative as a 16-bit number, the rows go to its unsigned value and the
// bytes between the table and them are nonzero: a reader that does not sign-extend, or that
// stays where it was after the seek, shows something.
template <class Colour = Bgr (*)(int), class Pixel = std::uint8_t (*)(int, int)>
std::vector<std::uint8_t> Make(std::int32_t headersize = kPixelDataOffset,
                               Colour colour = DefaultColour, Pixel pixel = DefaultPixel) {
  const auto low_half = static_cast<std::uint16_t>(headersize & 0xFFFF);
  const std::size_t size = std::max<std::size_t>(kPixelDataOffset, low_half + kPixelDataBytes);
  std::vector<std::uint8_t> file(size, low_half >= 0x8000 ? 0x77 : 0);
  BMPHEAD header{};
  header.id[0] = 'B';
  header.id[1] = 'M';
  header.filesize = static_cast<std::int32_t>(size);
  header.headersize = headersize;
  header.infoSize = 40;
  header.width = 320;
  header.depth = 200;
  header.biPlanes = 1;
  header.bits = 8;
  std::memcpy(file.data(), &header, sizeof header);
  for (int i = 0; i < 256; ++i) {
    const Bgr c = colour(i);
    file[kColourTableOffset + 4 * i] = c.blue;
    file[kColourTableOffset + 4 * i + 1] = c.green;
    file[kColourTableOffset + 4 * i + 2] = c.red;
  }
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) file[low_half + (199 - y) * 320 + x] = pixel(x, y);
  }
  return file;
}

// What reading `file` must show: the DAC from the 1024 bytes at 54 (missing ones 0), and screen
// row y from file offset rows + (199 - y) * 320 where the file has it, 0 elsewhere.
struct Expected {
  std::array<std::uint8_t, 768> dac{};
  std::vector<std::uint8_t> screen = std::vector<std::uint8_t>(64000, 0);
};

inline Expected Expect(const std::vector<std::uint8_t>& file) {
  Expected e;
  auto at = [&](std::size_t k) -> std::uint8_t { return k < file.size() ? file[k] : 0; };
  for (int i = 0; i < 256; ++i) {
    const std::size_t entry = kColourTableOffset + 4 * i;
    e.dac[3 * i] = at(entry + 2) >> 2;
    e.dac[3 * i + 1] = at(entry + 1) >> 2;
    e.dac[3 * i + 2] = at(entry) >> 2;
  }
  constexpr std::size_t kHeadersizeAt = offsetof(BMPHEAD, headersize);
  const auto rows_at = static_cast<std::int16_t>(at(kHeadersizeAt) | at(kHeadersizeAt + 1) << 8);
  if (rows_at < 0) return e;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) e.screen[y * 320 + x] = at(rows_at + (199 - y) * 320u + x);
  }
  return e;
}

inline void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace picture_file
