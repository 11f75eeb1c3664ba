/*
 * Serialises an indexed picture into BMP bytes and blends colours for its palette. The encoder
 * appends header, colour table and pixel rows to one vector in that fixed order, widening 6-bit
 * levels on the way. Ramps write blended entries straight into the palette.
 */
#include "picture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "picture_format/bmphead.h"

namespace pictures {
namespace {

std::uint8_t Level(int v) {
  // Clamping comes first so that the byte cannot wrap; 32 gives 128 + 2 = 130.
  v = std::clamp(v, 0, 63);
  return static_cast<std::uint8_t>(4 * v + v / 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
  // The header is copied as raw memory, so native byte order ends up in the output.
  static_assert(std::endian::native == std::endian::little, "BMPHEAD is little-endian");
  constexpr std::uint32_t kImageSize = kWidth * kHeight;
  static_assert(kImageSize == kPixelDataBytes);
  BMPHEAD header{};
  header.id[0] = 'B';
  header.id[1] = 'M';
  header.filesize = kPixelDataOffset + kImageSize;
  header.headersize = kPixelDataOffset;  // where the pixels start
  header.infoSize = 40;
  header.width = kWidth;
  header.depth = kHeight;  // positive: bottom row first
  header.biPlanes = 1;
  header.bits = 8;
  header.biCompression = 0;
  header.biSizeImage = kImageSize;
  header.biXPelsPerMeter = 2835;  // 72 dots per inch, both ways
  header.biYPelsPerMeter = 2835;
  header.biClrUsed = 256;
  header.BiClrImportant = 0;  // all important
  std::vector<std::uint8_t> out(sizeof header);
  std::memcpy(out.data(), &header, sizeof header);
  out.reserve(kPixelDataOffset + kImageSize);
  for (const Rgb& c : picture.palette) {
    out.push_back(Level(c.b));
    out.push_back(Level(c.g));
    out.push_back(Level(c.r));
    out.push_back(0);
  }
  // Rows need no padding: 320 is already a multiple of the four bytes BMP aligns to.
  for (int y = kHeight - 1; y >= 0; --y) {
    const auto row = picture.pixels.begin() + y * kWidth;
    out.insert(out.end(), row, row + kWidth);
  }
  return out;
}

Rgb Mix(Rgb a, Rgb b, double t) {
  auto lerp = [t](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * t)); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

void Ramp(Picture& picture, int first, int count, Rgb from, Rgb to) {
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 makes both ends exact: three entries use t = 0, 0.5 and 1. A single
    // entry takes `from`.
    const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    picture.palette.at(static_cast<std::size_t>(first + i)) = Mix(from, to, t);
  }
}

}  // namespace pictures
