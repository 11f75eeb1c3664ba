#include "parts/caldur_credits.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "parts/art.h"
#include "parts/font.h"

namespace parts {

namespace {

constexpr int kInsideLeft = kFrameLeft + 1, kInsideRight = kFrameRight - 1;
constexpr int kInsideTop = kFrameTop + 1, kInsideBottom = kFrameBottom - 1;
constexpr int kInsideHeight = kInsideBottom - kInsideTop + 1;
constexpr int kLineHeight = 11;
constexpr int kRiseFrames = 70;  // a new page takes this long to rise into place

// One page per order; the first line is the heading.
constexpr std::array<std::array<std::string_view, 7>, 9> kPages = {{
    {"BRAMBLIX", "", "A SHOW IN FIVE", "PARTS AND FOUR", "SIBLINGS,", "ALL IN MODE 13H", ""},
    {"THE PARTS", "ASTRELL  STARS", "NIMBRO  TUNNEL", "QUELLAN  PLASMA", "ORBIKA  TORUS",
     "VESPIN  FADES", "CALDUR  THIS"},
    {"CODE", "", "WRITTEN ANEW", "IN C++20 FOR A", "STAND-IN PC", "OF OUR OWN", ""},
    {"MUSIC", "", "ASTRELLC.MOD", "FOUR CHANNELS", "EVERY NOTE AND", "SOUND MADE HERE", ""},
    {"GRAPHICS", "", "EVERY PIXEL", "DRAWN BY OUR", "OWN GENERATORS", "OR AT RUN TIME", ""},
    {"GREETINGS", "", "TO ALL WHO", "STILL COUNT", "CYCLES AND", "WAIT FOR THE", "RETRACE"},
    {"GREETINGS", "", "TO TRACKERS,", "PIXEL ARTISTS", "AND CODERS", "OF EVERY YEAR", ""},
    {"THANKS", "", "FOR WATCHING", "TO THE LAST", "NOTE", "", ""},
    {"BRAMBLIX", "", "", "SEE YOU", "AT THE END", "", ""},
}};

// Index of the page colours in the fade's palette: 1..127 run from black to magenta, 128..255
// from magenta over grey to green.
constexpr std::uint8_t kShadow = 36;
constexpr std::uint8_t kHeading = 130;

std::uint8_t BodyColour(int y) {  // green at the top of the frame, softer lower down
  return static_cast<std::uint8_t>(252 - (y - kInsideTop) * 44 / kInsideHeight);
}

void PutInside(std::uint8_t* screen, int x, int y, std::uint8_t c) {
  if (x < kInsideLeft || x > kInsideRight || y < kInsideTop || y > kInsideBottom) return;
  screen[y * kScreenWidth + x] = c;
}

// The frame's outline, one pixel wide, in colour `c`.
void DrawOutline(std::uint8_t* screen, std::uint8_t c) {
  for (int x = kFrameLeft; x <= kFrameRight; ++x) {
    screen[kFrameTop * kScreenWidth + x] = screen[kFrameBottom * kScreenWidth + x] = c;
  }
  for (int y = kFrameTop; y <= kFrameBottom; ++y) {
    screen[y * kScreenWidth + kFrameLeft] = screen[y * kScreenWidth + kFrameRight] = c;
  }
}

}  // namespace

Palette FadeFramePalette() {
  // The fade's level after its last step, formed as it forms it: single precision, stepped by
  // a double 0.03, 34 steps from 0.
  float level = 0.0f;
  for (int step = 1; step < 34; ++step)
    level = static_cast<float>(static_cast<double>(level) + 0.03);
  auto scaled = [&](int a) {
    return static_cast<std::uint8_t>(static_cast<int>(a * static_cast<double>(level)));
  };
  Palette p{};
  for (int i = 0; i < 256; ++i) {
    const auto at = static_cast<std::size_t>(3 * i);
    if (i < 128) {
      p[at] = p[at + 2] = scaled(i / 2);
      p[at + 1] = 0;
    } else {
      p[at] = p[at + 2] = scaled((255 - i) / 2);
      p[at + 1] = scaled((i - 128) / 2);
    }
  }
  return p;
}

CaldurCredits::CaldurCredits() {
  AdoptPalette(FadeFramePalette());
  Lcg random(1743);
  for (int i = 0; i < 36; ++i) {
    motes_.push_back({random.Range(kInsideLeft, kInsideRight),
                      random.Range(0, kInsideHeight * 4 - 1), random.Range(1, 3)});
  }
}

void CaldurCredits::MakeStartScreen(std::uint8_t* screen) {
  DrawOutline(screen, kFrameColour);
  MarkPaletteChanged();
}

void CaldurCredits::Begin(const std::uint8_t* screen) {
  std::memcpy(start_.data(), screen, kScreenBytes);
}

void CaldurCredits::DrawPage(int page, int offset, int clock, std::uint8_t* screen) const {
  const auto& lines = kPages[static_cast<std::size_t>(page) % kPages.size()];
  int y = kInsideTop + 12 + offset;
  bool heading = true;
  for (std::string_view line : lines) {
    const int x = kInsideLeft + (kInsideRight - kInsideLeft + 1 - TextWidth(line, 1)) / 2;
    // The heading rides a slow wave; its letters and the body cast a dark shadow.
    auto wave = [&](int px) {
      const int letter = (px - x) / kGlyphAdvance;
      return heading ? Sin256(letter * 24 + clock * 3) * 2 / 127 : 0;
    };
    ForEachTextPixel(line, x + 1, y + 1, 1,
                     [&](int px, int py) { PutInside(screen, px, py + wave(px - 1), kShadow); });
    ForEachTextPixel(line, x, y, 1, [&](int px, int py) {
      PutInside(screen, px, py + wave(px), heading ? kHeading : BodyColour(py));
    });
    y += heading ? kLineHeight + 3 : kLineHeight;
    heading = false;
  }
}

void CaldurCredits::Draw(const SongMoment& song, std::uint8_t* screen) {
  SetLevel(song.rows_left * kFullLevel / 12);
  // The screen as found, then inside the frame: rising motes, the page leaving upwards and
  // the new one rising into its place.
  std::memcpy(screen, start_.data(), kScreenBytes);
  const int glow = std::min(song.clock, 64);
  for (const Mote& m : motes_) {
    const int span = kInsideHeight * 4;
    const int y = kInsideBottom - ((m.y + song.clock * m.speed / 2) % span) / 4;
    const int c = (16 + m.speed * 14) * glow / 64;
    if (c > 0) PutInside(screen, m.x, y, static_cast<std::uint8_t>(c));
  }

  const int rise = std::clamp(song.section_frame, 0, kRiseFrames);
  const int eased =
      kInsideHeight * (kRiseFrames - rise) * (kRiseFrames - rise) / (kRiseFrames * kRiseFrames);
  if (song.section > 0 && eased > 0) {
    DrawPage(song.section - 1, eased - kInsideHeight, song.clock, screen);
  }
  DrawPage(song.section, eased, song.clock, screen);

  // The frame lights up green as a new page begins and settles back to its grey.
  const int light = song.section > 0 ? std::max(0, 63 - song.section_frame * 2) : 0;
  DrawOutline(screen, static_cast<std::uint8_t>(kFrameColour + light));
}

}  // namespace parts
