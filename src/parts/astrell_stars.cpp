/*
 * Draws a starfield over a still nebula, with a title that gathers from flying particles. The
 * constructor does the slow work once: palette, nebula picture, stars and one particle per title
 * block. Each Draw then sets the brightness, moves the stars, copies the nebula over the whole
 * screen and paints stars and title on top, in that order. Particle positions are worked out from
 * the time since the title began, while the stars carry their depth from frame to frame.
 */
#include "parts/astrell_stars.h"

#include <algorithm>
#include <cstring>

#include "parts/font.h"

namespace parts {

namespace {

// Palette layout.
constexpr int kStarFirst = 1;        // 1..63: star brightness, blue to white
constexpr int kTitleFirst = 64;      // 64..127: the title, light cyan over white to orange
constexpr int kParticleFirst = 128;  // 128..191: particles in flight, violet to ice
constexpr int kNebulaFirst = 192;    // 192..223: the nebula, black to dusky violet
constexpr int kNebulaLevels = 32;

constexpr int kFarZ = 1024;
constexpr int kTitleScale = 4;
constexpr int kFlightFrames = 150;
const char* const kTitle = "BRAMBLIX";

// The squared terms lift red and green towards blue as v grows: v = 1 gives (0, 0, 1), v = 63
// gives (62, 62, 63).
Palette MakePalette() {
  Palette p{};
  for (int k = 0; k < 63; ++k) {
    const int v = k + 1;
    const auto at = static_cast<std::size_t>(3 * (kStarFirst + k));
    p[at] = static_cast<std::uint8_t>(v * 3 / 4 + v * v / 252);
    p[at + 1] = static_cast<std::uint8_t>(v * 7 / 8 + v * v / 504);
    p[at + 2] = static_cast<std::uint8_t>(v);
  }
  Ramp(p, kTitleFirst, kTitleFirst + 27, {26, 52, 63}, {63, 63, 63});
  Ramp(p, kTitleFirst + 28, kTitleFirst + 63, {63, 60, 50}, {63, 30, 6});
  Ramp(p, kParticleFirst, kParticleFirst + 63, {28, 8, 48}, {48, 60, 63});
  Ramp(p, kNebulaFirst, kNebulaFirst + kNebulaLevels - 1, {0, 0, 0}, {24, 9, 40});
  return p;
}

}  // namespace

AstrellStars::AstrellStars() {
  SetBasePalette(MakePalette());
  SetLevel(0);

  stars_.resize(kStarCount);
  for (Star& s : stars_)
    s = {random_.Range(-1500, 1500), random_.Range(-1000, 1000), random_.Range(16, kFarZ)};

  // A band of nebula across the sky, brightest along a gentle curve.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int n = ValueNoise(x + 400, y + 400, 64, 4, 7);
      const int band = 80 - std::abs(y - 130 + (x - 160) * (x - 160) / 700 + (x - 160) / 4);
      // Noise up to 80 stays black. On the curve, where band is 80, noise 160 gives 80 * 80 / 320
      // = 20, entry 212; 80 rows away the band has faded to 0.
      const int v = std::clamp((n - 80) * std::max(band, 0) / 320, 0, kNebulaLevels - 1);
      nebula_[static_cast<std::size_t>(y * kScreenWidth + x)] =
          static_cast<std::uint8_t>(v ? kNebulaFirst + v : 0);
    }
  }

  // One particle per 2 x 2 block of the title at four times the font's size.
  const int width = TextWidth(kTitle, kTitleScale);
  const int left = (kScreenWidth - width) / 2;
  title_left_ = left;
  title_top_ = 72;
  title_height_ = kGlyphHeight * kTitleScale;
  // Position and scale are halved here and the coordinates doubled again below, so each call
  // stands for one 2 x 2 block. Starting points lie on a ring round the screen's middle, in 1/256
  // pixels.
  ForEachTextPixel(kTitle, left / 2, title_top_ / 2, kTitleScale / 2, [&](int bx, int by) {
    const int a = random_.Range(0, 255);
    const int r = random_.Range(180, 260);
    particles_.push_back({(160 + Cos256(a) * r / 127) * 256, (100 + Sin256(a) * r / 127) * 256,
                          bx * 2, by * 2, random_.Range(0, 70), random_.Range(-90, 90)});
  });
}

void AstrellStars::StepStars(int speed) {
  for (Star& s : stars_) {
    s.z -= speed;
    // Keeping z at 16 or more also keeps the divisions in DrawStars away from zero.
    if (s.z < 16) s = {random_.Range(-1500, 1500), random_.Range(-1000, 1000), kFarZ};
  }
}

void AstrellStars::DrawStars(std::uint8_t* screen) const {
  for (const Star& s : stars_) {
    const int sx = 160 + s.x * 128 / s.z;
    const int sy = 100 + s.y * 128 / s.z;
    // The last column and row are left out because a near star also writes the pixels to its right
    // and below.
    if (sx < 0 || sx >= kScreenWidth - 1 || sy < 0 || sy >= kScreenHeight - 1) continue;
    // Depth 1024 gives 16 and depth 16 gives 62, so stars use entries 17 to 63.
    const int bright = std::clamp(62 - s.z * 46 / kFarZ, 0, 62);
    const auto c = static_cast<std::uint8_t>(kStarFirst + bright);
    std::uint8_t* p = screen + sy * kScreenWidth + sx;
    // Nebula entries have higher numbers than star entries, so they count as 0 here; otherwise a
    // dim star would lose to the sky. Between two stars the brighter one stays.
    p[0] = std::max(p[0] >= kNebulaFirst ? std::uint8_t{0} : p[0], c);
    if (s.z < kFarZ / 3) p[1] = p[kScreenWidth] = p[kScreenWidth + 1] = c;
  }
}

void AstrellStars::DrawTitle(int t, const SongMoment& song, std::uint8_t* screen) const {
  // A white sweep runs over the title on each beat.
  const int sweep = song.beat_frame * 10 - 40;
  for (const Particle& p : particles_) {
    const int f = std::clamp(t - p.delay, 0, kFlightFrames);
    int x, y;
    std::uint8_t c;
    if (f < kFlightFrames) {
      // Ease out: quick at first, settling gently into place.
      const int u =
          256 - (kFlightFrames - f) * (kFlightFrames - f) * 256 / (kFlightFrames * kFlightFrames);
      // As u runs from 0 to 256 the sine covers half a turn, so the sideways swing is zero at both
      // ends and the particle lands exactly on its target. After 75 of the 150 frames, u is
      // already 192.
      const int side = Sin256(u / 2) * p.swirl / 127;
      x = (p.from_x + (p.to_x * 256 - p.from_x) * u / 256) / 256 + side;
      y = (p.from_y + (p.to_y * 256 - p.from_y) * u / 256) / 256 - side / 2;
      c = static_cast<std::uint8_t>(kParticleFirst + u * 63 / 256);
    } else {
      x = p.to_x;
      y = p.to_y;
      const int diagonal = x - title_left_ + (y - title_top_);
      if (diagonal >= sweep && diagonal < sweep + 14) {
        c = static_cast<std::uint8_t>(kStarFirst + 62);
      } else {
        c = static_cast<std::uint8_t>(kTitleFirst + (y - title_top_) * 63 / title_height_);
      }
    }
    if (x < 0 || x >= kScreenWidth - 1 || y < 0 || y >= kScreenHeight - 1) continue;
    std::uint8_t* d = screen + y * kScreenWidth + x;
    d[0] = d[1] = d[kScreenWidth] = d[kScreenWidth + 1] = c;
  }
}

void AstrellStars::Draw(const SongMoment& song, std::uint8_t* screen) {
  // Out of the dark: the sky brightens over the first section; the stars speed up meanwhile
  // and jump forward on every beat.
  const int in = song.section == 0 ? song.section_frame * kFullLevel / 240 : kFullLevel;
  SetLevel(std::min({in, FadeLevel(song, 1, 12), kFullLevel}));
  int speed = song.section == 0 ? 2 + song.section_frame / 60 : 7;
  // The beat adds 6, then 5, down to 1 over six frames.
  if (song.beat_frame < 6) speed += 6 - song.beat_frame;
  StepStars(std::min(speed, 14) * clock_.Next(song));

  std::memcpy(screen, nebula_.data(), kScreenBytes);
  DrawStars(screen);
  // Set once and dated back to the section's first frame, so the title keeps its timing even if
  // that frame was not drawn, and stays on in later sections.
  if (song.section >= 1 && title_start_ < 0) title_start_ = song.clock - song.section_frame;
  if (title_start_ >= 0) DrawTitle(static_cast<int>(song.clock - title_start_), song, screen);
}

}  // namespace parts
