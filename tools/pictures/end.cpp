#include <algorithm>
#include <array>
#include <cmath>

#include "art.h"
#include "noise.h"
#include "titles.h"

namespace pictures {
namespace {

// Palette: 0..63 the sky from night violet at the top to orange at the horizon, 64..95 the
// sun from yellow to rose, 96..111 the far mountains, 112..127 the near ones, 128..159 the
// water, 160..191 the sun's reflection, 192..199 stars.
constexpr int kSky = 0;
constexpr int kSun = 64;
constexpr int kFar = 96;
constexpr int kNear = 112;
constexpr int kWater = 128;
constexpr int kGlitter = 160;
constexpr int kStars = 192;

constexpr int kHorizon = 146;
constexpr double kSunX = 160.0;
constexpr double kSunY = 112.0;
constexpr double kSunR = 54.0;

void Palette(Picture& p) {
  Ramp(p, kSky, 24, {2, 0, 10}, {18, 4, 30});
  Ramp(p, kSky + 24, 24, {18, 4, 30}, {46, 10, 34});
  Ramp(p, kSky + 48, 16, {46, 10, 34}, {62, 34, 18});
  Ramp(p, kSun, 32, {63, 60, 24}, {63, 16, 40});
  Ramp(p, kFar, 16, {22, 6, 34}, {34, 10, 38});
  Ramp(p, kNear, 16, {6, 1, 14}, {14, 3, 24});
  Ramp(p, kWater, 32, {20, 6, 30}, {2, 0, 10});
  Ramp(p, kGlitter, 32, {63, 44, 30}, {40, 8, 36});
  Ramp(p, kStars, 8, {20, 10, 34}, {63, 60, 63});
  // Sunset letters: white hot at the top, through gold to a deep orange.
  Ramp(p, kTitleFirst, 12, {63, 63, 56}, {63, 50, 12});
  Ramp(p, kTitleFirst + 12, 12, {63, 46, 10}, {54, 14, 8});
  p.palette[kTitleOutline] = {8, 0, 12};
  p.palette[kTitleShadow] = {4, 0, 12};
}

// The sun with the horizontal cuts of a retro sunset: none at its top, ever wider below.
bool SunLit(double x, double y) {
  const double dx = x - kSunX;
  const double dy = y - kSunY;
  if (dx * dx + dy * dy > kSunR * kSunR) return false;
  const double below = (y - (kSunY - kSunR * 0.5)) / (kSunR * 1.5);  // 0 at the first cut
  if (below <= 0.0) return true;
  const double band = std::fmod(y - (kSunY - kSunR * 0.5), 9.0);
  return band >= 1.0 + 6.0 * below;
}

// A ridge line by midpoint displacement: the height above the horizon for each column.
std::array<double, kWidth + 1> Ridge(double base, double roughness, unsigned seed) {
  std::array<double, kWidth + 1> h{};
  h[0] = base * (0.6 + 0.5 * Hash(0, 1, seed));
  h[256] = base * (0.6 + 0.5 * Hash(0, 2, seed));
  double spread = base * roughness;
  for (int step = 128; step >= 1; step /= 2) {
    for (int x = step; x < 256; x += 2 * step) {
      h[x] = 0.5 * (h[x - step] + h[x + step]) + spread * (Hash(x, step, seed) - 0.5);
    }
    spread *= 0.55;
  }
  // The ridge is 256 columns long; the rest of the screen repeats its start, mirrored.
  for (int x = 257; x <= kWidth; ++x) h[x] = h[512 - x];
  return h;
}

}  // namespace

Picture MakeEnd() {
  Picture p;
  Palette(p);
  for (int y = 0; y < kHorizon; ++y) {
    const int shade = std::min(63, y * 64 / kHorizon);
    for (int x = 0; x < kWidth; ++x) p.At(x, y) = static_cast<std::uint8_t>(kSky + shade);
  }
  Stars(p, kStars, 8, 0, 70, 160, 0xe11du);
  for (int y = 0; y < kHorizon; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!SunLit(x, y)) continue;
      const int shade =
          std::clamp(static_cast<int>((y - (kSunY - kSunR)) * 32 / (2 * kSunR)), 0, 31);
      p.At(x, y) = static_cast<std::uint8_t>(kSun + shade);
    }
  }
  const auto far = Ridge(27.0, 1.3, 31u);
  const auto near = Ridge(16.0, 1.6, 47u);
  for (int x = 0; x < kWidth; ++x) {
    const int farTop = kHorizon - static_cast<int>(far[x]);
    const int nearTop = kHorizon - static_cast<int>(near[(x + 90) % kWidth]);
    for (int y = std::max(0, farTop); y < kHorizon; ++y) {
      p.At(x, y) = static_cast<std::uint8_t>(kFar + std::min(15, (y - farTop) / 2));
    }
    for (int y = std::max(0, nearTop); y < kHorizon; ++y) {
      p.At(x, y) = static_cast<std::uint8_t>(kNear + std::min(15, (y - nearTop) / 2));
    }
  }
  // Water: darker with depth, streaked by the sun's broken reflection.
  for (int y = kHorizon; y < kHeight; ++y) {
    const int depth = y - kHorizon;
    const double spread = 1.0 + depth / 20.0;
    for (int x = 0; x < kWidth; ++x) {
      const double ripple = 6.0 * std::sin(y * 0.9 + x * 0.05) * spread / 3.0;
      const double rx = kSunX + (x - kSunX) / (0.7 + 0.3 * spread) + ripple;
      const double ry = kHorizon - depth * 0.9 - 4.0;
      const bool streak = (y + static_cast<int>(x / 14)) % 3 != 0;
      if (streak && SunLit(rx, ry) && std::abs(x - kSunX) < kSunR * 0.8) {
        p.At(x, y) = static_cast<std::uint8_t>(kGlitter + std::min(31, depth * 32 / 54));
      } else {
        const double wave = 0.5 + 0.5 * std::sin(x * 0.11 + y * y * 0.02);
        const int shade = std::clamp(depth * 32 / 54 + static_cast<int>(wave * 3.0), 0, 31);
        p.At(x, y) = static_cast<std::uint8_t>(kWater + shade);
      }
    }
  }
  DrawTitle(p, kEndTitle);
  return p;
}

}  // namespace pictures
