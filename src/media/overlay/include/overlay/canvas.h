// A view of a 32-bit ARGB pixel buffer (0xAARRGGBB, the layout of SDL's ARGB8888), with the
// few clipped drawing operations the overlay needs. Pixels are written, never blended.
#pragma once

#include <cstdint>

namespace overlay {

using Argb = std::uint32_t;

constexpr Argb argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<Argb>(a) << 24 | static_cast<Argb>(r) << 16 | static_cast<Argb>(g) << 8 | b;
}

struct Canvas {
  Argb* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // pixels from one row to the next

  // Fills the rectangle, cut to the buffer.
  void fill(int x, int y, int w, int h, Argb colour) const;
};

}  // namespace overlay
