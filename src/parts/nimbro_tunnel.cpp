/*
 * Draws a textured tunnel by table lookup. The constructor works out angle, depth and light for a
 * window twice the screen's size and paints the wall texture, so Draw needs no square roots or
 * arctangents. Each frame, Draw slides a screen-sized view over that window and adds the running
 * spin and travel to the stored coordinates before reading the texture.
 */
#include "parts/nimbro_tunnel.h"

#include <algorithm>
#include <cmath>

#include "parts/art.h"

namespace parts {

namespace {

constexpr int kWindowWidth = 2 * kScreenWidth;
constexpr int kWindowHeight = 2 * kScreenHeight;
constexpr int kShades = 64;  // four colour banks of 64 shades each

Palette MakePalette() {
  Palette p{};
  const Rgb mid[4] = {{6, 18, 46}, {32, 8, 42}, {2, 30, 30}, {40, 18, 6}};
  const Rgb top[4] = {{48, 62, 63}, {63, 44, 63}, {40, 63, 54}, {63, 58, 32}};
  for (int b = 0; b < 4; ++b) {
    Ramp(p, b * kShades, b * kShades + 39, {0, 0, 0}, mid[b]);
    Ramp(p, b * kShades + 40, b * kShades + 63, mid[b], top[b]);
  }
  return p;
}

}  // namespace

NimbroTunnel::NimbroTunnel() : lookup_(kWindowWidth * kWindowHeight), texture_(256 * 256) {
  SetBasePalette(MakePalette());
  SetLevel(0);
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      // The half-pixel offset keeps r above zero at the axis (at least 0.7), so the division for
      // the depth is defined.
      const double dx = x - kWindowWidth / 2 + 0.5, dy = y - kWindowHeight / 2 + 0.5;
      const double r = std::sqrt(dx * dx + dy * dy);
      Lookup& l = lookup_[static_cast<std::size_t>(y * kWindowWidth + x)];
      // Floor, not truncation, keeps the angles on either side of zero apart: -0.5 becomes 255 and
      // 0.5 becomes 0.
      l.angle = static_cast<std::uint8_t>(
          static_cast<int>(std::floor(std::atan2(dy, dx) * 128.0 / 3.141592653589793)) & 255);
      l.depth = static_cast<std::uint8_t>(static_cast<int>(6000.0 / r) & 255);
      l.light = static_cast<std::uint8_t>(std::clamp(static_cast<int>(r * 2.2) - 8, 0, 255));
    }
  }
  // Panels with bright seams, a groove and a mottled glow, alternately lit; the texture tiles in
  // both directions.
  for (int v = 0; v < 256; ++v) {
    for (int u = 0; u < 256; ++u) {
      const int glow = ValueNoise(u, v, 32, 3, 11, 256) * 40 / 255;
      const bool seam = (u & 31) < 2 || (v & 63) < 3;
      const bool rivet = (u & 31) >= 14 && (u & 31) < 17 && (v & 63) >= 30 && (v & 63) < 33;
      const bool lit = ((u >> 5) + (v >> 6)) & 1;  // panels alternate light and dark
      const bool groove = (v & 63) == 32;
      int shade = 6 + glow + (lit ? 12 : 0);
      // Later tests win: at u = 15, v = 32 the groove gives 2, then the rivet makes it 52.
      if (groove) shade = 2;
      if (rivet) shade = 52;
      if (seam) shade = 60;
      texture_[static_cast<std::size_t>(v * 256 + u)] = static_cast<std::uint8_t>(shade);
    }
  }
}

void NimbroTunnel::Draw(const SongMoment& song, std::uint8_t* screen) {
  SetLevel(FadeLevel(song));
  const int bank = song.section % 4;
  const int direction = song.section % 2 ? -1 : 1;
  const int step = clock_.Next(song);
  spin_ += direction * step;
  travel_ += (3 + (song.beat_frame < 10 ? (10 - song.beat_frame) / 2 : 0)) * step;
  const int flash = std::max(0, 20 - song.beat_frame * 2);

  // The mouth of the tunnel wanders on a slow figure of eight.
  const int f = song.clock;
  // The view stays inside the window: ox is 50..270 and oy 30..170, so the last column read is 589
  // of 640 and the last row 369 of 400.
  const int ox = kScreenWidth / 2 + Sin256(f) * 110 / 127;
  const int oy = kScreenHeight / 2 + Sin256(f * 2 + 40) * 70 / 127;
  const auto base = static_cast<std::uint8_t>(bank * kShades);
  const auto spin = static_cast<std::uint8_t>(spin_);
  const auto travel = static_cast<std::uint8_t>(travel_);
  for (int y = 0; y < kScreenHeight; ++y) {
    const Lookup* l = &lookup_[static_cast<std::size_t>((y + oy) * kWindowWidth + ox)];
    std::uint8_t* out = screen + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t u = static_cast<std::uint8_t>(l[x].angle + spin);
      const std::uint8_t v = static_cast<std::uint8_t>(l[x].depth + travel);
      // A fully lit seam on the beat gives (60 + 20) * 255 >> 8 = 79, which would run into the
      // next bank's colours without the limit of 63.
      const int shade = (texture_[static_cast<std::size_t>(v << 8 | u)] + flash) * l[x].light >> 8;
      out[x] = static_cast<std::uint8_t>(base + std::min(shade, kShades - 1));
    }
  }
}

}  // namespace parts
