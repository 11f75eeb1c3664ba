#include <algorithm>
#include <cmath>

#include "art.h"
#include "noise.h"

// The picture is shown one half at a time, so each half is a scene of its own and nothing
// crosses row 100: above, a ringed planet and its moon in space; below, shiny balls resting
// on a checker floor under a dawn sky.

namespace pictures {
namespace {

// Upper half: 0..15 stars (0 black), 16..55 the planet, 56..79 the rings, 80..87 the moon,
// 88..103 faint space dust.
constexpr int kStars = 0;
constexpr int kPlanet = 16;
constexpr int kPlanetShades = 40;
constexpr int kRings = 56;
constexpr int kRingShades = 24;
constexpr int kMoon = 80;
constexpr int kDust = 88;
// Lower half: 104..119 the sky, 120..183 the floor (two tile colours, each lit and shadowed,
// 16 distance levels each), 184..255 three balls of 24 shades.
constexpr int kSky = 104;
constexpr int kFloor = 120;
constexpr int kBalls = 184;
constexpr int kBallShades = 24;

constexpr int kHalf = 100;
constexpr int kHorizon = 124;

void Palette(Picture& p) {
  // Entry 0 stays black: the fade part clears the hidden half of the screen with it.
  Ramp(p, kStars, 16, {0, 0, 0}, {63, 63, 63});
  Ramp(p, kPlanet, 20, {3, 1, 2}, {40, 22, 12});
  Ramp(p, kPlanet + 20, 20, {40, 22, 12}, {63, 54, 38});
  Ramp(p, kRings, 24, {10, 10, 14}, {58, 54, 46});
  Ramp(p, kMoon, 8, {4, 5, 8}, {44, 46, 50});
  Ramp(p, kDust, 16, {0, 0, 3}, {10, 4, 18});
  Ramp(p, kSky, 16, {8, 10, 30}, {56, 40, 44});
  const Rgb haze{44, 34, 44};
  const Rgb tiles[4] = {{56, 56, 60}, {10, 26, 40}, {22, 22, 30}, {3, 9, 18}};
  for (int t = 0; t < 4; ++t) {
    for (int f = 0; f < 16; ++f)
      p.palette[kFloor + 16 * t + f] = Mix(tiles[t], haze, std::sqrt(f / 15.0));
  }
  const Rgb balls[3][3] = {{{14, 0, 4}, {56, 8, 16}, {63, 54, 56}},
                           {{0, 8, 16}, {8, 40, 58}, {56, 63, 63}},
                           {{12, 8, 0}, {58, 42, 6}, {63, 63, 48}}};
  for (int b = 0; b < 3; ++b) {
    Ramp(p, kBalls + kBallShades * b, 18, balls[b][0], balls[b][1]);
    Ramp(p, kBalls + kBallShades * b + 18, 6, balls[b][1], balls[b][2]);
  }
}

// Planet and rings in the upper half. The ring is an ellipse around the planet; its far side
// passes behind the globe and its near side in front.
constexpr double kPlanetX = 196.0;
constexpr double kPlanetY = 52.0;
constexpr double kPlanetR = 32.0;
constexpr double kRingIn = 42.0;
constexpr double kRingOut = 68.0;
constexpr double kRingFlat = 0.3;
constexpr double kTilt = -0.26;

// Where (x, y) falls on the ring plane: its distance from the centre, and whether it lies on
// the near side.
void RingCoordinates(double x, double y, double& radius, bool& nearSide) {
  const double dx = x - kPlanetX;
  const double dy = y - kPlanetY;
  const double u = dx * std::cos(kTilt) + dy * std::sin(kTilt);
  const double v = (-dx * std::sin(kTilt) + dy * std::cos(kTilt)) / kRingFlat;
  radius = std::hypot(u, v);
  nearSide = v > 0.0;
}

int RingShade(double radius) {
  if (radius < kRingIn || radius > kRingOut) return -1;
  const double t = (radius - kRingIn) / (kRingOut - kRingIn);
  if (t > 0.58 && t < 0.64) return -1;  // the gap between the inner and outer ring
  const double grain = 0.5 + 0.5 * std::sin(radius * 2.3) * std::sin(radius * 0.7);
  return std::clamp(static_cast<int>((0.35 + 0.5 * grain + 0.15 * (1.0 - t)) * kRingShades), 0,
                    kRingShades - 1);
}

void Space(Picture& p) {
  for (int y = 0; y < kHalf; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double dust = Fractal(x / 60.0, y / 30.0, 4, 91u);
      p.At(x, y) = static_cast<std::uint8_t>(
          kDust + std::clamp(static_cast<int>((dust - 0.35) * 30), 0, 15));
    }
  }
  Stars(p, kStars, 16, 0, kHalf, 190, 0xca1du);
  for (int y = 0; y < kHalf; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double radius = 0.0;
      bool nearSide = false;
      RingCoordinates(x, y, radius, nearSide);
      const int ring = RingShade(radius);
      const double nx = (x - kPlanetX) / kPlanetR;
      const double ny = (y - kPlanetY) / kPlanetR;
      const double nn = nx * nx + ny * ny;
      if (nn <= 1.0 && !(nearSide && ring >= 0)) {
        // The globe, lit from the left, banded along its tilted latitude.
        const double nz = std::sqrt(1.0 - nn);
        const double lit = std::clamp(-0.75 * nx - 0.25 * ny + 0.6 * nz, 0.0, 1.0);
        const double lat = ny * std::cos(kTilt) - nx * std::sin(kTilt);
        const double bands = 0.75 + 0.25 * std::sin(lat * 13.0 + 2.0 * std::sin(lat * 5.0));
        const int s = static_cast<int>(std::pow(lit, 0.8) * bands * (kPlanetShades - 1));
        p.At(x, y) = static_cast<std::uint8_t>(kPlanet + std::clamp(s, 0, kPlanetShades - 1));
      } else if (ring >= 0) {
        // The globe's shadow falls across the far ring behind it, to the right.
        const bool shadowed =
            !nearSide && x > kPlanetX &&
            std::abs(y - kPlanetY + (x - kPlanetX) * std::tan(kTilt)) < kPlanetR * 0.9;
        p.At(x, y) = static_cast<std::uint8_t>(kRings + (shadowed ? ring / 4 : ring));
      }
    }
  }
  // A small moon to the upper left.
  for (int y = 14; y < 40; ++y) {
    for (int x = 60; x < 90; ++x) {
      const double nx = (x - 74.0) / 9.0;
      const double ny = (y - 27.0) / 9.0;
      const double nn = nx * nx + ny * ny;
      if (nn > 1.0) continue;
      const double lit = std::clamp(-0.7 * nx - 0.2 * ny + 0.68 * std::sqrt(1.0 - nn), 0.0, 1.0);
      const double crater = Fractal(x / 4.0, y / 4.0, 2, 5u);
      p.At(x, y) = static_cast<std::uint8_t>(
          kMoon + std::clamp(static_cast<int>(lit * (0.7 + 0.4 * crater) * 8), 0, 7));
    }
  }
}

struct Ball {
  double x, y, r;  // screen centre and radius
};
constexpr Ball kBallSpots[3] = {{84.0, 166.0, 24.0}, {182.0, 148.0, 16.0}, {254.0, 137.0, 10.0}};

bool InShadow(double x, double y) {
  for (const Ball& b : kBallSpots) {
    // An ellipse on the floor under each ball, pushed away from the light on the left.
    const double dx = (x - (b.x + b.r * 0.5)) / (b.r * 1.15);
    const double dy = (y - (b.y + b.r * 0.92)) / (b.r * 0.28);
    if (dx * dx + dy * dy <= 1.0) return true;
  }
  return false;
}

void Floor(Picture& p) {
  for (int y = kHalf; y < kHorizon; ++y) {
    const int shade = (y - kHalf) * 16 / (kHorizon - kHalf);
    for (int x = 0; x < kWidth; ++x) p.At(x, y) = static_cast<std::uint8_t>(kSky + shade);
  }
  for (int y = kHorizon; y < kHeight; ++y) {
    const double z = 1500.0 / (y - kHorizon + 0.5);  // distance of this screen row on the floor
    const int fog = std::clamp(static_cast<int>(z / 22.0), 0, 15);
    for (int x = 0; x < kWidth; ++x) {
      const double wx = (x - 160.0) * z / 160.0;
      const int checker =
          (static_cast<int>(std::floor(wx / 12.0)) + static_cast<int>(std::floor(z / 12.0))) & 1;
      const int set = checker + (InShadow(x, y) ? 2 : 0);
      p.At(x, y) = static_cast<std::uint8_t>(kFloor + 16 * set + fog);
    }
  }
  for (int b = 0; b < 3; ++b) {
    const Ball& ball = kBallSpots[b];
    for (int y = static_cast<int>(ball.y - ball.r); y <= static_cast<int>(ball.y + ball.r); ++y) {
      for (int x = static_cast<int>(ball.x - ball.r); x <= static_cast<int>(ball.x + ball.r); ++x) {
        const double nx = (x - ball.x) / ball.r;
        const double ny = (y - ball.y) / ball.r;
        const double nn = nx * nx + ny * ny;
        if (nn > 1.0) continue;
        const double nz = std::sqrt(1.0 - nn);
        const double diffuse = std::clamp(-0.6 * nx - 0.5 * ny + 0.62 * nz, 0.0, 1.0);
        // A highlight where the normal meets the halfway vector to the light.
        const double specular =
            std::pow(std::clamp(-0.32 * nx - 0.42 * ny + 0.85 * nz, 0.0, 1.0), 24.0);
        // The floor's light, bounced into the lower rim.
        const double bounce = std::clamp(ny, 0.0, 1.0) * 0.25;
        const double v = std::clamp(0.08 + 0.72 * diffuse + bounce + 0.6 * specular, 0.0, 0.999);
        p.Set(x, y, kBalls + kBallShades * b + static_cast<int>(v * kBallShades));
      }
    }
  }
}

}  // namespace

Picture MakeCaldur() {
  Picture p;
  Palette(p);
  Space(p);
  Floor(p);
  return p;
}

}  // namespace pictures
