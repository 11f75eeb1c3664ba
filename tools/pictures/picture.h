// An indexed 320 x 200 picture with a 256-colour palette, and its bytes as an 8-bit BMP file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pictures {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// A colour in the VGA DAC's 6-bit levels, 0..63 per component.
struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

struct Picture {
  std::array<Rgb, 256> palette{};
  std::array<std::uint8_t, kWidth * kHeight> pixels{};  // row 0 at the top

  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
  void Set(int x, int y, int index) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) At(x, y) = static_cast<std::uint8_t>(index);
  }
};

// The 54-byte header, the colour table (blue, green, red, 0) and the rows bottom row first.
// A 6-bit level v is stored as 4v + v/16: the DAC's v after division by 4, full white 255.
std::vector<std::uint8_t> EncodeBmp(const Picture& picture);

// Fills `count` palette entries from `first` with a straight blend from `from` to `to`.
void Ramp(Picture& picture, int first, int count, Rgb from, Rgb to);

// Blends two colours; t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, double t);

}  // namespace pictures
