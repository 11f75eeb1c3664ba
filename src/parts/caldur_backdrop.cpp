#include "parts/caldur_backdrop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "parts/art.h"

namespace parts {

namespace {

constexpr int kSide = 256;  // the marble's size; it tiles
constexpr int kBarCount = 3;
constexpr int kBarHalf = 12;  // rows from a bar's middle to its edge

struct Scheme {
  Rgb dark, mid, bright;  // the marble
  Rgb bar_dark, bar_bright;
};

// Night blue, heather, moss, ember, lagoon.
constexpr std::array<Scheme, CaldurBackdrop::kSchemes> kSchemeColours = {{
    {{2, 4, 16}, {10, 26, 48}, {40, 60, 63}, {20, 0, 24}, {63, 30, 60}},
    {{12, 2, 16}, {40, 14, 44}, {63, 44, 60}, {20, 12, 0}, {63, 56, 20}},
    {{2, 10, 4}, {14, 38, 12}, {44, 63, 30}, {24, 8, 0}, {63, 40, 16}},
    {{16, 2, 2}, {50, 16, 6}, {63, 50, 20}, {0, 14, 20}, {30, 60, 63}},
    {{0, 12, 14}, {8, 40, 44}, {40, 63, 60}, {18, 4, 30}, {50, 34, 63}},
}};

// How bright each row's bars are, 0 (none) .. 63 (a bar's middle).
std::array<int, kScreenHeight> BarLevels(int t) {
  std::array<int, kScreenHeight> level{};
  const int middles[kBarCount] = {100 + Sin256(t * 2) * 70 / 127,
                                  100 + Sin256(t * 3 / 2 + 85) * 76 / 127,
                                  100 + Sin256(t * 5 / 2 + 170) * 64 / 127};
  for (int middle : middles) {
    for (int y = std::max(0, middle - kBarHalf);
         y <= std::min(kScreenHeight - 1, middle + kBarHalf); ++y) {
      const int l = (kBarHalf - std::abs(y - middle)) * 63 / kBarHalf;
      level[static_cast<std::size_t>(y)] = std::max(level[static_cast<std::size_t>(y)], l);
    }
  }
  return level;
}

// Colours the span [from, to] of one row: texture coordinates (u, v) in 16.16 fixed point,
// stepping by (du, dv) a pixel, each shade through `map`. Unsigned, so they wrap as they tile.
void Span(const std::uint8_t* marble, const std::array<std::uint8_t, 64>& map, std::uint32_t& u,
          std::uint32_t& v, std::uint32_t du, std::uint32_t dv, std::uint8_t* out, int from,
          int to) {
  for (int x = from; x <= to; ++x) {
    out[x] = map[marble[((v >> 8) & 0xFF00u) | ((u >> 16) & 0xFFu)]];
    u += du;
    v += dv;
  }
}

}  // namespace

CaldurBackdrop::CaldurBackdrop() : marble_(kSide * kSide) {
  // Bands running across the tile, bent by smooth noise: veined like marble, or brambles.
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double bend = ValueNoise(x, y, 64, 3, 26, kSide) / 255.0 * 3.0 * std::numbers::pi;
      const double band = 2.0 * std::numbers::pi * (2 * x + 3 * y) / kSide + bend;
      marble_[static_cast<std::size_t>(y * kSide + x)] =
          static_cast<std::uint8_t>(std::lround(31.5 + 31.5 * std::sin(band)));
    }
  }
}

void CaldurBackdrop::Draw(const SongMoment& song, ScreenRect window, ScreenRect panel,
                          std::uint8_t* screen) const {
  const int t = song.clock;
  // It turns once in about 15 seconds and breathes in and out over 13; each beat pushes it a
  // little closer.
  const int angle = t * 256 / 1024;
  const int pump = std::max(0, 16 - song.beat_frame) * 3;
  const int scale = 150 + Sin256(t / 4) * 60 / 127 - pump;  // texels a pixel, 8 bits fraction
  const auto du = static_cast<std::uint32_t>(Cos256(angle) * scale * 4);  // 16.16
  const auto dv = static_cast<std::uint32_t>(Sin256(angle) * scale * 4);
  // The texture drifts under the screen's middle.
  const auto cu = static_cast<std::uint32_t>(t) * 46000u;
  const auto cv = static_cast<std::uint32_t>(t) * 29000u;
  const std::array<int, kScreenHeight> bars = BarLevels(t);

  for (int y = window.top; y <= window.bottom; ++y) {
    std::array<std::uint8_t, 64> map{};
    const int bar = bars[static_cast<std::size_t>(y)];
    for (int s = 0; s < 64; ++s) {
      map[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(
          bar > 0 ? kBars + std::min(63, bar * 7 / 8 + (s >> 3)) : kMarble + std::min(s, 62));
    }
    // (u, v) at the window's left edge of this row: the screen's middle rotated and scaled.
    const int dx = window.left - kScreenWidth / 2, dy = y - kScreenHeight / 2;
    std::uint32_t u =
        cu + static_cast<std::uint32_t>(dx) * du - static_cast<std::uint32_t>(dy) * dv;
    std::uint32_t v =
        cv + static_cast<std::uint32_t>(dx) * dv + static_cast<std::uint32_t>(dy) * du;
    std::uint8_t* out = screen + y * kScreenWidth;
    const bool panel_row = y >= panel.top && y <= panel.bottom;
    const int in_from = std::max(window.left, panel.left);
    const int in_to = std::min(window.right, panel.right);
    if (!panel_row || in_from > in_to) {
      Span(marble_.data(), map, u, v, du, dv, out, window.left, window.right);
      continue;
    }
    std::array<std::uint8_t, 64> dim{};
    for (std::size_t s = 0; s < 64; ++s)
      dim[s] = static_cast<std::uint8_t>(kDimmed + (map[s] >> 1));
    Span(marble_.data(), map, u, v, du, dv, out, window.left, in_from - 1);
    Span(marble_.data(), dim, u, v, du, dv, out, in_from, in_to);
    Span(marble_.data(), map, u, v, du, dv, out, in_to + 1, window.right);
  }
}

void CaldurBackdrop::Colours(int scheme, int flash, Palette& palette) {
  const Scheme& s =
      kSchemeColours[static_cast<std::size_t>(((scheme % kSchemes) + kSchemes) % kSchemes)];
  Ramp(palette, kMarble, 31, s.dark, s.mid);
  Ramp(palette, 32, kBars - 1, s.mid, s.bright);
  Ramp(palette, kBars, 111, s.bar_dark, s.bar_bright);
  Ramp(palette, 112, kDimmed - 1, s.bar_bright, {63, 63, 63});
  for (int i = 0; i < 64; ++i) {
    for (int c = 0; c < 3; ++c) {
      palette[static_cast<std::size_t>(3 * (kDimmed + i) + c)] =
          static_cast<std::uint8_t>(palette[static_cast<std::size_t>(3 * (2 * i) + c)] / 3);
    }
  }
  // The flash lights the marble and the bars, not the panel under the text.
  for (std::size_t i = 3 * kMarble; i < 3 * kDimmed; ++i) {
    palette[i] = static_cast<std::uint8_t>(palette[i] + (63 - palette[i]) * flash / 160);
  }
}

}  // namespace parts
