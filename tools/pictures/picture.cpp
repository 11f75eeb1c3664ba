#include "picture.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::uint8_t Level(int v) {
  v = std::clamp(v, 0, 63);
  return static_cast<std::uint8_t>(4 * v + v / 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
  constexpr std::uint32_t kPixelOffset = 54 + 256 * 4;
  constexpr std::uint32_t kImageSize = kWidth * kHeight;
  std::vector<std::uint8_t> out;
  out.reserve(kPixelOffset + kImageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, kPixelOffset + kImageSize);  // file size
  Put32(out, 0);                          // reserved
  Put32(out, kPixelOffset);               // headersize: where the pixels start
  Put32(out, 40);                         // information header size
  Put32(out, kWidth);
  Put32(out, kHeight);  // positive: bottom row first
  Put16(out, 1);        // planes
  Put16(out, 8);        // bits per pixel
  Put32(out, 0);        // no compression
  Put32(out, kImageSize);
  Put32(out, 2835);  // 72 dots per inch, both ways
  Put32(out, 2835);
  Put32(out, 256);  // colours used
  Put32(out, 0);    // all important
  for (const Rgb& c : picture.palette) {
    out.push_back(Level(c.b));
    out.push_back(Level(c.g));
    out.push_back(Level(c.r));
    out.push_back(0);
  }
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
    const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    picture.palette.at(static_cast<std::size_t>(first + i)) = Mix(from, to, t);
  }
}

}  // namespace pictures
