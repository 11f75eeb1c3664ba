/*
 * Builds a plasma from sums of sine waves. The constructor prepares the colour schemes and a table
 * of distances; Draw then works out one wave sum per column, one per row and one value per ring
 * distance, so each pixel costs only lookups and additions. The flow added at the end moves the
 * colours round the palette.
 */
#include "parts/quellan_plasma.h"

#include <cmath>

#include "parts/art.h"

namespace parts {

namespace {

constexpr int kWindowWidth = 2 * kScreenWidth;
constexpr int kWindowHeight = 2 * kScreenHeight;

// A palette that runs through four colours and back to the first, 64 entries a leg.
Palette Cycle(Rgb a, Rgb b, Rgb c, Rgb d) {
  Palette p{};
  Ramp(p, 0, 63, a, b);
  Ramp(p, 64, 127, b, c);
  Ramp(p, 128, 191, c, d);
  Ramp(p, 192, 255, d, a);
  return p;
}

}  // namespace

QuellanPlasma::QuellanPlasma() : radius_(kWindowWidth * kWindowHeight) {
  // Pastels like the picture that follows, then ice, sunset and aurora.
  schemes_[0] = Cycle({63, 30, 50}, {34, 20, 60}, {14, 50, 56}, {63, 56, 26});
  schemes_[1] = Cycle({4, 8, 30}, {20, 48, 63}, {58, 63, 63}, {10, 26, 54});
  schemes_[2] = Cycle({24, 4, 36}, {56, 10, 40}, {63, 36, 10}, {63, 60, 32});
  schemes_[3] = Cycle({8, 48, 24}, {4, 34, 46}, {32, 14, 52}, {4, 4, 16});
  SetBasePalette(schemes_[0]);
  SetLevel(0);
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      const double dx = x - kWindowWidth / 2, dy = y - kWindowHeight / 2;
      // Masking to 8 bits leaves no edge in the rings, since the sine they index repeats every 256
      // steps, or 160 pixels.
      radius_[static_cast<std::size_t>(y * kWindowWidth + x)] =
          static_cast<std::uint8_t>(static_cast<int>(std::sqrt(dx * dx + dy * dy) * 1.6) & 255);
    }
  }
}

void QuellanPlasma::Draw(const SongMoment& song, std::uint8_t* screen) {
  SetBasePalette(schemes_[static_cast<std::size_t>(song.section % kSchemes)]);
  SetLevel(FadeLevel(song));
  // The flow moves 5 steps on the beat, 4 at frame 3, 2 by frame 11, then 1.
  flow_ += (song.beat_frame < 12 ? 5 - song.beat_frame / 3 : 1) * clock_.Next(song);

  const int t = song.clock;
  std::array<int, kScreenWidth> column{};
  std::array<int, kScreenHeight> row{};
  for (int x = 0; x < kScreenWidth; ++x) column[x] = Sin256(x * 3 / 2 + t * 2) + Sin256(x / 2 - t);
  for (int y = 0; y < kScreenHeight; ++y) row[y] = Sin256(y * 2 + t * 3 / 2) + Sin256(y - t * 2);
  std::array<int, 256> ring{};
  for (int r = 0; r < 256; ++r) ring[r] = Sin256(r - t * 3);

  // The rings' centre circles slowly round the screen's.
  const int ox = kScreenWidth / 2 + Sin256(t / 2) * 120 / 127;
  // ox stays within 40..280 and oy within 20..180, so the view ends by column 599 and row 379 of
  // the 640 x 400 window.
  const int oy = kScreenHeight / 2 + Cos256(t / 3) * 80 / 127;
  const int flow = flow_;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* radius = &radius_[static_cast<std::size_t>((y + oy) * kWindowWidth + ox)];
    std::uint8_t* out = screen + y * kScreenWidth;
    const int ry = row[static_cast<std::size_t>(y)];
    for (int x = 0; x < kScreenWidth; ++x) {
      const int v = column[static_cast<std::size_t>(x)] + ry + ring[radius[x]] * 2;
      // The sum spans -762..762, or -191..190 after the shift; the cast wraps it, which shows no
      // seam because the palette is cyclic.
      out[x] = static_cast<std::uint8_t>((v >> 2) + flow);
    }
  }
}

}  // namespace parts
