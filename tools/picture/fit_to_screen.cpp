/*
 * Works out which part of an image is shown and where it lands on the 320 x 200 screen, then
 * builds that screen. All sizes are worked out in square pixels on a 320 x 240 picture, and only
 * the final height is squeezed to the screen's 200 rows. The resampler fills a buffer of just the
 * placed size, which is then blended into an opaque black screen at its offset.
 */
#include "fit_to_screen.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>

namespace picture {
namespace {

// The screen as the monitor shows it, in square pixels: 320 x 240 (4 : 3).
constexpr double kShownWidth = kScreenWidth;
constexpr double kShownHeight = kScreenWidth * 3.0 / 4.0;
// Screen rows per shown square-pixel row: 200 / 240, the 5 : 6 pixel shape.
constexpr double kRowsPerShownRow = kScreenHeight / kShownHeight;

}  // namespace

// Width and height must be above zero, since both are divided by. For 1920 x 1080 the scales are
// 1/6 across and 2/9 down. Cropping takes 2/9 and shows the middle 1440 x 1080 on the full screen;
// letterboxing takes 1/6 and gives 320 x 150 with 25 black rows above and below.
Placement place_on_screen(int width, int height, Fit fit) {
  const double scale_x = kShownWidth / width;
  const double scale_y = kShownHeight / height;
  const double scale = fit == Fit::kCrop ? std::max(scale_x, scale_y) : std::min(scale_x, scale_y);
  Placement p;
  p.source_width = std::min<double>(width, kShownWidth / scale);
  p.source_height = std::min<double>(height, kShownHeight / scale);
  p.source_x = (width - p.source_width) / 2;
  p.source_y = (height - p.source_height) / 2;
  p.screen_width =
      std::clamp(static_cast<int>(std::lround(p.source_width * scale)), 1, kScreenWidth);
  // A very flat image, such as 16384 x 1 letterboxed, would round to zero rows; the clamp keeps
  // one.
  p.screen_height = std::clamp(
      static_cast<int>(std::lround(p.source_height * scale * kRowsPerShownRow)), 1, kScreenHeight);
  p.screen_x = (kScreenWidth - p.screen_width) / 2;
  p.screen_y = (kScreenHeight - p.screen_height) / 2;
  return p;
}

RgbaImage fit_to_screen(const RgbaImage& image, Fit fit) {
  const Placement p = place_on_screen(image.width, image.height, fit);
  std::vector<std::uint8_t> placed(static_cast<std::size_t>(p.screen_width) * p.screen_height * 4);
  // The source region is passed as fractions of the image, so a crop may start between pixels.
  stbir_resize_region(image.pixels.data(), image.width, image.height, image.width * 4,
                      placed.data(), p.screen_width, p.screen_height, p.screen_width * 4,
                      STBIR_TYPE_UINT8, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                      STBIR_FILTER_DEFAULT, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB, nullptr,
                      static_cast<float>(p.source_x / image.width),
                      static_cast<float>(p.source_y / image.height),
                      static_cast<float>((p.source_x + p.source_width) / image.width),
                      static_cast<float>((p.source_y + p.source_height) / image.height));

  RgbaImage screen{kScreenWidth, kScreenHeight, {}};
  screen.pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 0);
  // Every fourth byte is alpha; the blend below writes only the three colours, so it stays 255.
  for (std::size_t i = 3; i < screen.pixels.size(); i += 4) screen.pixels[i] = 255;
  for (int y = 0; y < p.screen_height; ++y) {
    for (int x = 0; x < p.screen_width; ++x) {
      const std::uint8_t* from = &placed[(static_cast<std::size_t>(y) * p.screen_width + x) * 4];
      std::uint8_t* to =
          &screen
               .pixels[(static_cast<std::size_t>(y + p.screen_y) * kScreenWidth + x + p.screen_x) *
                       4];
      // Over black: what shows through a transparent pixel is the show's black screen.
      for (int c = 0; c < 3; ++c)
        to[c] = static_cast<std::uint8_t>((from[c] * from[3] + 127) / 255);
    }
  }
  return screen;
}

}  // namespace picture
