// make_icon: draws the desktop icon of bramblix, a turning torus as the show's own torus
// program shows it (shaded in bands of a 256-colour ramp, lit from the upper left) on a dark
// screen with rounded corners, at the sizes a desktop asks for: bramblix-SIZE.png in DIR.
//
//   make_icon DIR
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "png/png_image.h"

namespace {

struct Vec {
  double x, y, z;
};
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
double dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec unit(Vec a) {
  return a * (1.0 / std::sqrt(dot(a, a)));
}

constexpr double kMajor = 1.0;   // the ring's radius
constexpr double kMinor = 0.42;  // the tube's
constexpr double kTilt = 1.05;   // radians the ring leans towards the viewer

// The point in the torus's own frame (ring in the x-z plane).
Vec to_torus(Vec p) {
  const double c = std::cos(kTilt);
  const double s = std::sin(kTilt);
  return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}

double torus_distance(Vec p) {
  const Vec q = to_torus(p);
  const double ring = std::sqrt(q.x * q.x + q.z * q.z) - kMajor;
  return std::sqrt(ring * ring + q.y * q.y) - kMinor;
}

Vec normal_at(Vec p) {
  constexpr double e = 1e-4;
  return unit({torus_distance(p + Vec{e, 0, 0}) - torus_distance(p - Vec{e, 0, 0}),
               torus_distance(p + Vec{0, e, 0}) - torus_distance(p - Vec{0, e, 0}),
               torus_distance(p + Vec{0, 0, e}) - torus_distance(p - Vec{0, 0, e})});
}

// The torus's colours: 24 bands from deep blue through magenta to a warm orange, as the show's
// palette ramps run.
std::array<double, 3> band_colour(double light) {
  const int band = std::clamp(static_cast<int>(light * 24.0), 0, 23);
  const double t = band / 23.0;
  const std::array<double, 3> dark{0.10, 0.06, 0.45};
  const std::array<double, 3> mid{0.85, 0.20, 0.75};
  const std::array<double, 3> bright{1.00, 0.78, 0.35};
  std::array<double, 3> c{};
  for (int i = 0; i < 3; ++i) {
    c[i] = t < 0.5 ? dark[i] + (mid[i] - dark[i]) * t * 2
                   : mid[i] + (bright[i] - mid[i]) * (t - 0.5) * 2;
  }
  return c;
}

// One sample: the colour and coverage at (u, v), both -1..1 across the icon.
std::array<double, 4> sample(double u, double v) {
  // The screen: a dark square with rounded corners, a little lighter towards its top.
  constexpr double kCorner = 0.28;
  const double ax = std::max(std::abs(u) - (1 - kCorner), 0.0);
  const double ay = std::max(std::abs(v) - (1 - kCorner), 0.0);
  if (ax * ax + ay * ay > kCorner * kCorner) return {0, 0, 0, 0};
  std::array<double, 4> colour{0.03, 0.03 + 0.03 * (1 - v) / 2, 0.09 + 0.06 * (1 - v) / 2, 1};
  // The torus, by marching along the view ray.
  const Vec eye{0, 0, -5.3};
  const Vec ray = unit(Vec{u * 0.36, -v * 0.36, 1});
  double travelled = 0;
  for (int step = 0; step < 96 && travelled < 10; ++step) {
    const Vec p = eye + ray * travelled;
    const double d = torus_distance(p);
    if (d < 1e-4) {
      const Vec n = normal_at(p);
      const Vec light = unit({-0.6, 0.7, -0.5});
      const double diffuse = std::max(dot(n, light), 0.0);
      const Vec half = unit(light - ray);
      const double specular = std::pow(std::max(dot(n, half), 0.0), 24.0);
      const auto c = band_colour(std::min(0.12 + 0.88 * diffuse + 0.4 * specular, 1.0));
      return {c[0], c[1], c[2], 1};
    }
    travelled += d;
  }
  return colour;
}

std::vector<std::uint32_t> draw(int size) {
  constexpr int kSamples = 3;  // per side of a pixel, for smooth edges
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<double, 4> sum{};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double u = ((x + (sx + 0.5) / kSamples) / size) * 2 - 1;
          const double v = ((y + (sy + 0.5) / kSamples) / size) * 2 - 1;
          const auto s = sample(u, v);
          for (int i = 0; i < 3; ++i) sum[i] += s[i] * s[3];
          sum[3] += s[3];
        }
      }
      const double coverage = sum[3] / (kSamples * kSamples);
      auto channel = [&](int i) {
        const double c = sum[3] > 0 ? sum[i] / sum[3] : 0;
        return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
      };
      const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255));
      pixels[static_cast<std::size_t>(y) * size + x] =
          alpha << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon DIR\n");
    return 2;
  }
  for (const int size : {48, 128, 256}) {
    const std::filesystem::path file =
        std::filesystem::path(argv[1]) / ("bramblix-" + std::to_string(size) + ".png");
    std::error_code ignored;
    std::filesystem::remove(file, ignored);  // the writer never replaces a file
    std::string why;
    if (!png::write_argb(file, draw(size).data(), size, size, png::Purpose::kKeep, why)) {
      std::fprintf(stderr, "make_icon: %s\n", why.c_str());
      return 1;
    }
  }
  return 0;
}
