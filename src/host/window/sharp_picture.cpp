// The picture's first step, shared by both kinds of canvas: through the DAC and up by whole
// factors, done once per image on the CPU.
#include <cstring>

#include "pc/display.h"
#include "window_canvas.h"

namespace host {

namespace {
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
}  // namespace

// Entry i of the DAC is the three bytes from 3 * i in red, green, blue order; `pixel` alone
// decides how the widened values are packed, so the table suits just the pixel format it was made
// for.
std::array<std::uint32_t, 256> dac_colours(
    const ScreenImage& image, const std::function<std::uint32_t(Uint8, Uint8, Uint8)>& pixel) {
  std::array<std::uint32_t, 256> colours{};
  for (int i = 0; i < 256; ++i) {
    colours[i] = pixel(pc::dac_to_8bit(image.dac[3 * i]), pc::dac_to_8bit(image.dac[3 * i + 1]),
                       pc::dac_to_8bit(image.dac[3 * i + 2]));
  }
  return colours;
}

void write_sharp_picture(const ScreenImage& image, const std::array<std::uint32_t, 256>& colours,
                         void* pixels, int pitch, int scale_x, int scale_y) {
  // The bytes of one finished row, without whatever padding `pitch` adds, so the copies below
  // leave the padding alone.
  const std::size_t row_bytes = sizeof(std::uint32_t) * kScreenWidth * scale_x;
  for (int y = 0; y < kScreenHeight; ++y) {
    // With scale_y 6, VGA row 2 starts at output row 12 and the copies fill rows 13 to 17.
    auto* first = static_cast<std::uint8_t*>(pixels) + std::size_t(y) * scale_y * pitch;
    auto* row = reinterpret_cast<std::uint32_t*>(first);
    const std::uint8_t* indices = image.pixels.data() + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t colour = colours[indices[x]];
      for (int i = 0; i < scale_x; ++i) *row++ = colour;
    }
    for (int i = 1; i < scale_y; ++i) std::memcpy(first + std::size_t(i) * pitch, first, row_bytes);
  }
}

// The side bars span just the box's height, so no two bars overlap. A 1440 x 1080 box at x 240 in
// 1920 x 1080 gives two empty bars and two of 240 x 1080.
std::array<SDL_Rect, 4> letterbox_bars(const Letterbox& box, int width, int height) {
  return {SDL_Rect{0, 0, width, box.y},
          SDL_Rect{0, box.y + box.height, width, height - box.y - box.height},
          SDL_Rect{0, box.y, box.x, box.height},
          SDL_Rect{box.x + box.width, box.y, width - box.x - box.width, box.height}};
}

}  // namespace host
