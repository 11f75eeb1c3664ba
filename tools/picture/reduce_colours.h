// Reducing the screen's true colours to one palette of at most 256 entries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace picture {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct IndexedScreen {
  std::array<Rgb, 256> palette{};    // entries past those in use are black
  std::vector<std::uint8_t> pixels;  // 320 x 200 colour indices, row 0 at the top
};

struct ReduceOptions {
  int colours = 256;         // at most this many entries in use, 2..256
  bool dither = false;       // error diffusion instead of the nearest colour
  bool black_first = false;  // entry 0 is black
};

// Chooses the palette for the VGA's 6-bit levels and maps every pixel to it. No value with
// the reason in `why` when the quantizer fails.
std::optional<IndexedScreen> reduce_colours(const RgbaImage& screen, const ReduceOptions& options,
                                            std::string& why);

}  // namespace picture
