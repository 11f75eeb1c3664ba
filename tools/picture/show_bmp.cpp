#include "show_bmp.h"

namespace picture {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encode_show_bmp(const IndexedScreen& screen) {
  std::vector<std::uint8_t> out;
  out.reserve(kFileBytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, kFileBytes);
  put32(out, 0);  // reserved
  put32(out, kPixelsAt);
  put32(out, kInfoHeaderBytes);
  put32(out, kScreenWidth);
  put32(out, kScreenHeight);  // positive: the bottom row comes first
  put16(out, 1);              // planes
  put16(out, 8);              // bits per pixel
  put32(out, 0);              // no compression
  put32(out, kPixelBytes);
  put32(out, 2835);  // 72 dots per inch, both ways
  put32(out, 2835);
  put32(out, 256);  // colours in the table
  put32(out, 0);    // all of them important
  for (const Rgb& c : screen.palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = kScreenHeight - 1; y >= 0; --y) {
    const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    out.insert(out.end(), row, row + kScreenWidth);
  }
  return out;
}

}  // namespace picture
