// The CPU canvas's picture: the sharp step and the bilinear scale computed one axis at a time
// must give what a bilinear scale of the sharp picture gives, to the rounding of a byte.
#include "window/smooth_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

std::array<std::uint32_t, 256> grey_and_colour_ramp() {
  std::array<std::uint32_t, 256> colours{};
  for (std::uint32_t i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | i << 16 | ((i * 7) & 0xFF) << 8 | (255 - i);
  return colours;
}

std::array<std::uint8_t, 64000> pattern() {
  std::array<std::uint8_t, 64000> indices{};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      indices[y * kWidth + x] = static_cast<std::uint8_t>((x * 37 + y * 101 + x * y) & 0xFF);
  }
  return indices;
}

// Byte `shift` of the sharp picture at (x, y), edges clamped.
double sharp_byte(const std::array<std::uint8_t, 64000>& indices,
                  const std::array<std::uint32_t, 256>& colours, const host::Letterbox& box, int x,
                  int y, int shift) {
  x = std::clamp(x, 0, kWidth * box.scale_x - 1);
  y = std::clamp(y, 0, kHeight * box.scale_y - 1);
  const std::uint8_t index = indices[(y / box.scale_y) * kWidth + x / box.scale_x];
  return (colours[index] >> shift) & 0xFF;
}

// A GPU's bilinear sample of the sharp picture at the centre of output pixel (x, y).
double reference(const std::array<std::uint8_t, 64000>& indices,
                 const std::array<std::uint32_t, 256>& colours, const host::Letterbox& box, int x,
                 int y, int shift) {
  const double u = std::max(0.0, (x + 0.5) * kWidth * box.scale_x / box.width - 0.5);
  const double v = std::max(0.0, (y + 0.5) * kHeight * box.scale_y / box.height - 0.5);
  const int u0 = static_cast<int>(u);
  const int v0 = static_cast<int>(v);
  const double fu = u - u0;
  const double fv = v - v0;
  const auto at = [&](int dx, int dy) {
    return sharp_byte(indices, colours, box, u0 + dx, v0 + dy, shift);
  };
  return (at(0, 0) * (1 - fu) + at(1, 0) * fu) * (1 - fv) +
         (at(0, 1) * (1 - fu) + at(1, 1) * fu) * fv;
}

TEST(SmoothPicture, IsTheBilinearScaleOfTheSharpPicture) {
  const auto colours = grey_and_colour_ramp();
  const auto indices = pattern();
  for (const host::Letterbox& box :
       {host::letterbox(1280, 960), host::letterbox(1920, 1080), host::letterbox(640, 400),
        host::letterbox(300, 200), host::Letterbox{0, 0, 1280, 800, 4, 4}}) {
    host::SmoothPicture picture;
    picture.layout(box);
    picture.set_image(indices, colours);
    std::vector<std::uint32_t> out(std::size_t(box.width) * box.height);
    picture.write(out.data(), box.width * 4);
    int worst = 0;
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x) {
        for (int shift : {0, 8, 16, 24}) {
          const int got = static_cast<int>((out[std::size_t(y) * box.width + x] >> shift) & 0xFF);
          const double want = reference(indices, colours, box, x, y, shift);
          worst = std::max(worst, static_cast<int>(std::ceil(std::abs(got - want))));
        }
      }
    }
    // Two roundings (across, then down) and weights in 256ths: within two steps of a byte.
    EXPECT_LE(worst, 2) << box.width << " x " << box.height;
  }
}

TEST(SmoothPicture, WholeFactorsAndFlatColoursAreExact) {
  auto colours = grey_and_colour_ramp();
  const auto indices = pattern();
  // The sharp picture's own size: every pixel is its VGA pixel's colour.
  const host::Letterbox sharp{0, 0, 1280, 800, 4, 4};
  host::SmoothPicture picture;
  picture.layout(sharp);
  picture.set_image(indices, colours);
  std::vector<std::uint32_t> out(1280 * 800);
  picture.write(out.data(), 1280 * 4);
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 1280; ++x)
      ASSERT_EQ(out[y * 1280 + x], colours[indices[(y / 4) * kWidth + x / 4]]) << x << "," << y;
  }
  // One colour everywhere stays that colour at any size.
  colours.fill(0xFF123456u);
  const host::Letterbox box = host::letterbox(1000, 700);
  picture.layout(box);
  picture.set_image(indices, colours);
  out.assign(std::size_t(box.width) * box.height, 0);
  picture.write(out.data(), box.width * 4);
  for (std::uint32_t pixel : out) ASSERT_EQ(pixel, 0xFF123456u);
}

}  // namespace
