// An image in memory: 8-bit red, green, blue, alpha per pixel, rows top first.
#pragma once

#include <cstdint>
#include <vector>

namespace picture {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// The show's screen: 320 x 200 pixels, shown 4 : 3 (each pixel 5 wide to 6 high).
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

}  // namespace picture
