/*
 * Draws indexed frames for a repeating cycle of scenes from nothing but a frame number. Each draw
 * first copies a cached background over the whole frame, then writes a palette scaled for the
 * scene, and in the moving scene paints a cube on top. Background and cube use separate halves of
 * the palette, so neither disturbs the other's colours. The scene is passed in separately from the
 * index, and the fade expects an index from its own part of the cycle.
 */
#include "demo_frames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace record_demo {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kCycle = 701;  // display frames in 10 s

// Colours 0..127 a blue-to-orange ramp for the picture, 128..255 grey shades for the cube.
void palette(DemoFrame& frame, int brightness) {
  for (int i = 0; i < 256; ++i) {
    int r = 0;
    int g = 0;
    int b = 0;
    if (i < 128) {
      r = i / 2;
      g = 16 + i / 5;
      b = 63 - i / 3;
    } else {
      r = g = b = (i - 128) / 2;
    }
    // Brightness runs from 0 to 64, where 64 leaves a level unchanged and 32 halves it. The
    // undimmed levels stay within 0..63, so the results do too.
    frame.dac[3 * i] = static_cast<std::uint8_t>(r * brightness / 64);
    frame.dac[3 * i + 1] = static_cast<std::uint8_t>(g * brightness / 64);
    frame.dac[3 * i + 2] = static_cast<std::uint8_t>(b * brightness / 64);
  }
}

// Rings and diagonal bands, fine enough that an encoder has work with it; drawn once.
void picture(DemoFrame& frame) {
  // Built on the first call and kept, so later frames cost one array copy instead of 64000 square
  // roots. That copy also wipes the previous frame's cube.
  static const std::array<std::uint8_t, 64000> rings = [] {
    std::array<std::uint8_t, 64000> pixels{};
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int dx = x - 160;
        const int dy = y - 100;
        const int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy)) / 3;
        // The mask keeps indices in 0..127, clear of the cube's greys. At the centre ring is 0 and
        // the bands add 260 / 16 = 16.
        pixels[y * kWidth + x] = static_cast<std::uint8_t>((ring * 5 + (x + y) / 16) & 127);
      }
    }
    return pixels;
  }();
  frame.pixels = rings;
}

struct Point {
  double x;
  double y;
};

// Fills a convex quadrilateral, row by row.
void fill_quad(DemoFrame& frame, const std::array<Point, 4>& p, std::uint8_t colour) {
  double top = kHeight;
  double bottom = 0;
  for (const Point& q : p) {
    top = std::min(top, q.y);
    bottom = std::max(bottom, q.y);
  }
  for (int y = std::max(0, static_cast<int>(top)); y < std::min(kHeight, static_cast<int>(bottom));
       ++y) {
    const double cy = y + 0.5;
    // An inverted span, so a row that no edge crosses fills nothing.
    double left = kWidth;
    double right = -1;
    for (int i = 0; i < 4; ++i) {
      const Point& a = p[i];
      const Point& b = p[(i + 1) % 4];
      // Only edges whose ends lie on opposite sides of the row's centre count. This also skips
      // horizontal edges, which would divide by zero below. Convexity makes the leftmost and
      // rightmost crossings enough; a notch would be filled over.
      if ((a.y <= cy) == (b.y <= cy)) continue;
      const double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    for (int x = std::max(0, static_cast<int>(left)); x < std::min(kWidth, static_cast<int>(right));
         ++x) {
      frame.pixels[y * kWidth + x] = colour;
    }
  }
}

void cube(DemoFrame& frame, int index) {
  // Angles follow the running index, not the position in the cycle, so the rotation carries on
  // from one cycle to the next.
  const double a = index * 0.031;
  const double b = index * 0.017;
  const double corners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                           {1, 5, 6, 2}, {4, 5, 1, 0}, {3, 2, 6, 7}};
  double world[8][3];
  Point screen[8];
  for (int i = 0; i < 8; ++i) {
    const double x = corners[i][0] * std::cos(a) - corners[i][2] * std::sin(a);
    const double z0 = corners[i][0] * std::sin(a) + corners[i][2] * std::cos(a);
    const double y = corners[i][1] * std::cos(b) - z0 * std::sin(b);
    // Corners lie at most 1.74 from the centre, so adding 4 keeps z above 2.2 and the perspective
    // division well defined.
    const double z = corners[i][1] * std::sin(b) + z0 * std::cos(b) + 4;
    world[i][0] = x;
    world[i][1] = y;
    world[i][2] = z;
    screen[i] = {160 + 40 * std::sin(index * 0.02) + 160 * x / z, 100 + 120 * y / z * 0.83};
  }
  for (const auto& f : faces) {
    const Point& p0 = screen[f[0]];
    const Point& p1 = screen[f[1]];
    const Point& p2 = screen[f[2]];
    const double facing = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    // The sign of this cross product tells front from back, so all the faces must keep the same
    // winding. The visible faces of a convex solid never overlap, so no depth sorting is needed.
    if (facing <= 0) continue;
    // Lit from the viewer: brighter the more the face looks at the camera.
    const double ux = world[f[1]][0] - world[f[0]][0], uy = world[f[1]][1] - world[f[0]][1],
                 uz = world[f[1]][2] - world[f[0]][2];
    const double vx = world[f[2]][0] - world[f[0]][0], vy = world[f[2]][1] - world[f[0]][1],
                 vz = world[f[2]][2] - world[f[0]][2];
    const double nz = ux * vy - uy * vx;
    const double length = std::sqrt((uy * vz - uz * vy) * (uy * vz - uz * vy) +
                                    (uz * vx - ux * vz) * (uz * vx - ux * vz) + nz * nz);
    // A face square to the viewer has |nz| equal to length and gets 255; one nearly edge-on
    // approaches 128.
    const int shade = 128 + static_cast<int>(127 * std::abs(nz) / length);
    fill_quad(frame, {p0, p1, p2, screen[f[3]]}, static_cast<std::uint8_t>(shade));
  }
}

}  // namespace

Scene scene_of(int index) {
  // Frames 0..209 are still, 210..279 fade and 280..700 move; index 911 wraps to 210 and starts a
  // fade.
  const int t = index % kCycle;
  if (t < 210) return Scene::kStill;
  if (t < 280) return Scene::kFade;
  return Scene::kMoving;
}

void draw_frame(Scene scene, int index, DemoFrame& frame) {
  picture(frame);
  const int t = index % kCycle;
  switch (scene) {
    case Scene::kStill:
      palette(frame, 64);
      break;
    case Scene::kFade:
      // Frame 245 of the cycle gives 64 - 35 * 64 / 70 = 32. The last fade frame, 279, gives 1,
      // which integer division already turns into black. The lower bound holds black for later
      // frames.
      palette(frame, std::max(0, 64 - (t - 210) * 64 / 70));
      break;
    case Scene::kMoving:
      palette(frame, 64);
      cube(frame, index);
      break;
  }
}

}  // namespace record_demo
