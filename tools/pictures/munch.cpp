#include <algorithm>
#include <cmath>
#include <numbers>

#include "art.h"
#include "noise.h"
#include "titles.h"

namespace pictures {
namespace {

// Palette: 0..95 a soft plasma that cycles through teal, violet and pink; 96..111 the dark
// lane; 112..143 the green muncher from shadow to highlight; 144..159 the dots and teeth; 160..175
// crumbs and speed lines; 176 the eye, 177 its glint.
constexpr int kPlasma = 0;
constexpr int kPlasmaShades = 96;
constexpr int kLane = 96;
constexpr int kMuncher = 112;
constexpr int kDots = 144;
constexpr int kCrumbs = 160;
constexpr int kEye = 176;
constexpr int kGlint = 177;

constexpr int kLaneTop = 92;
constexpr int kLaneBottom = 182;
constexpr double kMuncherX = 104.0;
constexpr double kMuncherY = 137.0;
constexpr double kMuncherR = 38.0;
constexpr double kMouth = 0.62;  // half the mouth's opening, in radians

void Palette(Picture& p) {
  for (int i = 0; i < kPlasmaShades; ++i) {
    const double a = 2.0 * std::numbers::pi * i / kPlasmaShades;
    p.palette[kPlasma + i] = {static_cast<int>(26 + 11 * std::sin(a)),
                              static_cast<int>(20 + 9 * std::sin(a + 2.1)),
                              static_cast<int>(36 + 11 * std::sin(a + 4.2))};
  }
  Ramp(p, kLane, 16, {2, 2, 10}, {8, 6, 22});
  Ramp(p, kMuncher, 20, {4, 18, 6}, {30, 54, 10});
  Ramp(p, kMuncher + 20, 12, {30, 54, 10}, {54, 63, 38});
  Ramp(p, kDots, 16, {34, 20, 26}, {63, 58, 60});
  Ramp(p, kCrumbs, 16, {14, 12, 30}, {44, 40, 60});
  p.palette[kEye] = {4, 2, 10};
  p.palette[kGlint] = {63, 63, 63};
  // Candy letters: cream at the top to cherry at the bottom.
  Ramp(p, kTitleFirst, 12, {63, 62, 50}, {63, 36, 30});
  Ramp(p, kTitleFirst + 12, 12, {63, 30, 26}, {40, 4, 20});
  p.palette[kTitleOutline] = {10, 2, 14};
  p.palette[kTitleShadow] = {8, 4, 18};
}

// A shaded ball: the shade index of a point on it, lit from the upper left, or -1 off it.
int BallShade(double x, double y, double cx, double cy, double r, int shades) {
  const double nx = (x - cx) / r;
  const double ny = (y - cy) / r;
  const double nn = nx * nx + ny * ny;
  if (nn > 1.0) return -1;
  const double nz = std::sqrt(1.0 - nn);
  const double lit = std::clamp(0.25 + 0.75 * (-0.5 * nx - 0.55 * ny + 0.67 * nz), 0.0, 1.0);
  return std::min(shades - 1, static_cast<int>(lit * shades));
}

void Plasma(Picture& p) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double v = std::sin(x / 23.0) + std::sin(y / 17.0 + x / 41.0) +
                       std::sin(std::hypot(x - 240.0, y - 40.0) / 19.0) +
                       std::sin(std::hypot(x - 60.0, y - 170.0) / 27.0);
      const double t = (v + 4.0) / 8.0;
      p.At(x, y) = static_cast<std::uint8_t>(kPlasma + static_cast<int>(t * 1.999 * kPlasmaShades) %
                                                           kPlasmaShades);
    }
  }
}

void Lane(Picture& p) {
  for (int y = kLaneTop; y < kLaneBottom; ++y) {
    const int edge = std::min(y - kLaneTop, kLaneBottom - 1 - y);
    for (int x = 0; x < kWidth; ++x) {
      // Rounded light rims along both sides, a darker floor between.
      const int shade = edge < 3 ? 15 - 3 * edge : 2 + (y + x / 8) % 2;
      p.At(x, y) = static_cast<std::uint8_t>(kLane + shade);
    }
  }
}

void Muncher(Picture& p) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int s = BallShade(x, y, kMuncherX, kMuncherY, kMuncherR, 32);
      if (s < 0) continue;
      const double angle = std::atan2(y - kMuncherY, x - kMuncherX);
      if (std::abs(angle) < kMouth) {
        // The open mouth, facing right, with a row of teeth along each jaw.
        const double d = std::hypot(x - kMuncherX, y - kMuncherY);
        const double fromJaw = d * std::sin(kMouth - std::abs(angle));
        const double saw = std::abs(std::fmod(d, 8.0) - 4.0);  // 0..4, a tooth every 8 px
        if (d > kMuncherR * 0.45 && d < kMuncherR - 1.0 && fromJaw < saw) {
          p.At(x, y) = static_cast<std::uint8_t>(kDots + 15 - static_cast<int>(fromJaw) * 2);
        }
        continue;
      }
      p.At(x, y) = static_cast<std::uint8_t>(kMuncher + s);
    }
  }
  // The eye, with a glint.
  for (int y = -5; y <= 5; ++y) {
    for (int x = -4; x <= 4; ++x) {
      if (x * x * 25 + y * y * 16 <= 400) {
        p.Set(static_cast<int>(kMuncherX) + 6 + x, static_cast<int>(kMuncherY) - 22 + y, kEye);
      }
    }
  }
  p.Set(static_cast<int>(kMuncherX) + 5, static_cast<int>(kMuncherY) - 25, kGlint);
  p.Set(static_cast<int>(kMuncherX) + 6, static_cast<int>(kMuncherY) - 25, kGlint);
  // Speed lines behind it.
  for (int i = 0; i < 4; ++i) {
    const int y = static_cast<int>(kMuncherY) - 21 + 14 * i;
    const int length = 22 - 5 * std::abs(2 * i - 3);
    for (int x = 0; x < length; ++x)
      p.Set(static_cast<int>(kMuncherX - kMuncherR) - 10 - x, y, kCrumbs + 12 - x / 3);
  }
}

void Dots(Picture& p) {
  // A row of dots waiting to be eaten; the first one is already inside the mouth.
  for (int i = 0; i < 6; ++i) {
    const double cx = kMuncherX + 22.0 + 38.0 * i;
    const double r = i == 0 ? 5.0 : 7.0;
    for (int y = static_cast<int>(kMuncherY - r); y <= static_cast<int>(kMuncherY + r); ++y) {
      for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
        const int s = BallShade(x, y, cx, kMuncherY, r, 16);
        if (s >= 0) p.Set(x, y, kDots + s);
      }
    }
  }
  // Crumbs flying from the mouth.
  Scatter scatter(0xc0ffeeu);
  for (int i = 0; i < 14; ++i) {
    const double a = -0.9 + 1.8 * scatter.Unit();
    const double d = kMuncherR * (0.6 + 0.7 * scatter.Unit());
    const int x = static_cast<int>(kMuncherX + d * std::cos(a) + 8.0);
    const int y = static_cast<int>(kMuncherY + d * std::sin(a) * 1.4);
    const int c = kCrumbs + 8 + scatter.Below(8);
    p.Set(x, y, c);
    p.Set(x + 1, y, c);
    p.Set(x, y + 1, c - 4);
    p.Set(x + 1, y + 1, c - 4);
  }
}

}  // namespace

Picture MakeMunch() {
  Picture p;
  Palette(p);
  Plasma(p);
  Lane(p);
  Dots(p);
  Muncher(p);
  DrawTitle(p, kMunchTitle);
  return p;
}

}  // namespace pictures
