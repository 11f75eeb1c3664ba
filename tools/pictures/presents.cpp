#include <algorithm>
#include <cmath>

#include "art.h"
#include "noise.h"
#include "titles.h"

namespace pictures {
namespace {

// Palette: 0..111 the sky from black through blue and violet to rose, 112..127 stars,
// 128..191 the planet from its night side to its lit limb, 192..207 the atmosphere's glow.
constexpr int kSky = 0;
constexpr int kSkyShades = 112;
constexpr int kStars = 112;
constexpr int kPlanet = 128;
constexpr int kPlanetShades = 64;
constexpr int kGlow = 192;

constexpr double kPlanetX = 150.0;
constexpr double kPlanetY = 600.0;
constexpr double kPlanetR = 460.0;

void Palette(Picture& p) {
  Ramp(p, kSky, 40, {0, 0, 2}, {4, 4, 22});
  Ramp(p, kSky + 40, 40, {4, 4, 22}, {26, 8, 36});
  Ramp(p, kSky + 80, 32, {26, 8, 36}, {56, 30, 40});
  Ramp(p, kStars, 16, {10, 12, 20}, {63, 63, 63});
  Ramp(p, kPlanet, 32, {0, 2, 6}, {4, 16, 26});
  Ramp(p, kPlanet + 32, 32, {4, 16, 26}, {30, 52, 58});
  Ramp(p, kGlow, 16, {6, 20, 40}, {40, 60, 63});
  // Chrome letters: pale sky above the middle, a dark seam, warm light below.
  Ramp(p, kTitleFirst, 11, {63, 63, 63}, {18, 26, 52});
  Ramp(p, kTitleFirst + 11, 2, {6, 8, 24}, {10, 8, 20});
  Ramp(p, kTitleFirst + 13, 11, {40, 24, 12}, {63, 56, 36});
  p.palette[kTitleOutline] = {2, 2, 8};
  p.palette[kTitleShadow] = {1, 0, 6};
}

}  // namespace

Picture MakePresents() {
  Picture p;
  Palette(p);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // A glowing cloud that thickens towards the lower left, over a darker sky.
      const double cloud = Fractal(x / 70.0, y / 55.0, 5, 7u);
      const double wisp = Fractal(x / 25.0 + 3.0, y / 18.0, 3, 11u);
      const double lean = 0.55 * (y / 200.0) + 0.35 * (1.0 - x / 320.0);
      double v = std::pow(std::clamp(cloud * 1.25 - 0.35 + 0.25 * wisp, 0.0, 1.0), 1.6);
      v = std::clamp(v * (0.45 + lean) + 0.12 * (y / 200.0), 0.0, 0.999);
      p.At(x, y) = static_cast<std::uint8_t>(kSky + static_cast<int>(v * kSkyShades));
    }
  }
  Stars(p, kStars, 16, 0, kHeight, 420, 0x5eed5u);
  // The planet: lit from the upper right, banded by slow noise, ringed by thin air.
  for (int y = 100; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double dx = x - kPlanetX;
      const double dy = y - kPlanetY;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > kPlanetR + 9.0) continue;
      if (d > kPlanetR) {
        const double glow = (kPlanetR + 9.0 - d) / 9.0;
        const int g = static_cast<int>(glow * glow * 15.99);
        if (g > 0) p.At(x, y) = static_cast<std::uint8_t>(kGlow + g);
        continue;
      }
      const double depth = kPlanetR - d;  // how far in from the limb
      const double light = std::clamp(0.25 + 0.75 * (x / 320.0), 0.0, 1.0);
      const double limb = std::exp(-depth / 14.0);
      const double bands = Fractal(x / 90.0, (y - 100) / 8.0, 4, 23u);
      double v = light * (0.35 + 0.35 * bands) * (1.0 - 0.5 * depth / 100.0) + 0.45 * limb;
      v = std::clamp(v, 0.0, 0.999);
      p.At(x, y) = static_cast<std::uint8_t>(kPlanet + static_cast<int>(v * kPlanetShades));
    }
  }
  DrawTitle(p, kPresentsTitle);
  return p;
}

}  // namespace pictures
