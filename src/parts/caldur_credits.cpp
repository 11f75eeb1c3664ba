#include "parts/caldur_credits.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "parts/art.h"
#include "parts/font.h"

namespace parts {

namespace {

constexpr int kOpenFrames = 105;  // the frame opens out to the whole screen in 1.5 s
constexpr int kBlendFrames = 40;  // colours come in, or change at a new order, over 0.6 s
constexpr int kSlideFrames = 28;  // a new page slides in, pushing the last one out, in 0.4 s
constexpr int kFlashFrames = 20;  // a beat's light dies away in 0.3 s
constexpr int kFadeRows = 12;     // the fade to black at the end

// The panel the pages stand on, and their lettering: glyphs at twice their size.
constexpr ScreenRect kPanel{24, 30, 295, 169};
constexpr int kScale = 2;
constexpr int kHeadingTop = kPanel.top + 10;
constexpr int kBodyTop = kHeadingTop + kGlyphHeight * kScale + 10;
constexpr int kLineHeight = kGlyphHeight * kScale + 3;

// Palette entries of the lettering (the backdrop has 1..191, the fade's frame 192).
constexpr std::uint8_t kBody = 224;
constexpr std::uint8_t kHeading = 225;
constexpr std::uint8_t kShadow = 0;

// One page per order; the first line is the heading.
constexpr std::array<std::array<std::string_view, 7>, 9> kPages = {{
    {"BRAMBLIX", "", "A SHOW IN FIVE", "PARTS AND FOUR", "SIBLINGS,", "ALL IN MODE 13H", ""},
    {"THE PARTS", "ASTRELL  STARS", "NIMBRO  TUNNEL", "QUELLAN  PLASMA", "ORBIKA  TORUS",
     "VESPIN  FADES", "CALDUR  THIS"},
    {"CODE", "", "WRITTEN ANEW", "IN C++20 FOR A", "STAND-IN PC", "OF OUR OWN", ""},
    {"MUSIC", "", "astrell calling", "FOUR CHANNELS,", "EVERY NOTE AND", "SOUND MADE HERE", ""},
    {"GRAPHICS", "", "EVERY PIXEL", "DRAWN BY OUR", "OWN GENERATORS", "OR AT RUN TIME", ""},
    {"GREETINGS", "", "TO ALL WHO", "STILL COUNT", "CYCLES AND", "WAIT FOR THE", "RETRACE"},
    {"GREETINGS", "", "TO TRACKERS,", "PIXEL ARTISTS", "AND CODERS", "OF EVERY YEAR", ""},
    {"THANKS", "", "FOR WATCHING", "TO THE LAST", "NOTE", "", ""},
    {"BRAMBLIX", "", "", "SEE YOU", "AT THE END", "", ""},
}};

// `t` of `frames` eased out, as 0..256: quick at first, settling gently.
int EaseOut(int t, int frames) {
  const int rest = frames - std::clamp(t, 0, frames);
  return 256 - rest * rest * 256 / (frames * frames);
}

// The part of the screen opened so far: the fade's frame growing to the screen's edges.
ScreenRect OpenWindow(int clock) {
  const int e = EaseOut(clock, kOpenFrames);
  return {kFrameLeft - kFrameLeft * e / 256, kFrameTop - kFrameTop * e / 256,
          kFrameRight + (kScreenWidth - 1 - kFrameRight) * e / 256,
          kFrameBottom + (kScreenHeight - 1 - kFrameBottom) * e / 256};
}

ScreenRect Intersect(ScreenRect a, ScreenRect b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// A one-pixel outline along the rectangle's edges.
void DrawOutline(std::uint8_t* screen, ScreenRect r, std::uint8_t c) {
  for (int x = r.left; x <= r.right; ++x) {
    screen[r.top * kScreenWidth + x] = screen[r.bottom * kScreenWidth + x] = c;
  }
  for (int y = r.top; y <= r.bottom; ++y) {
    screen[y * kScreenWidth + r.left] = screen[y * kScreenWidth + r.right] = c;
  }
}

// Page `page` shifted `dx` pixels sideways, kept inside the panel. The heading rides a slow
// wave; every letter casts a shadow down and to the right.
void DrawPage(int page, int dx, int clock, std::uint8_t* screen) {
  const auto& lines = kPages[static_cast<std::size_t>(page) % kPages.size()];
  auto put = [screen](int x, int y, std::uint8_t c) {
    if (x <= kPanel.left || x >= kPanel.right || y <= kPanel.top || y >= kPanel.bottom) return;
    screen[y * kScreenWidth + x] = c;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool heading = i == 0;
    const int x = (kScreenWidth - TextWidth(line, kScale)) / 2 + dx;
    const int y = heading ? kHeadingTop : kBodyTop + static_cast<int>(i - 1) * kLineHeight;
    auto wave = [&](int px) {
      const int letter = (px - x) / (kGlyphAdvance * kScale);
      return heading ? Sin256(letter * 24 + clock * 3) * 3 / 127 : 0;
    };
    ForEachTextPixel(line, x + 2, y + 2, kScale,
                     [&](int px, int py) { put(px, py + wave(px - 2), kShadow); });
    ForEachTextPixel(line, x, y, kScale,
                     [&](int px, int py) { put(px, py + wave(px), heading ? kHeading : kBody); });
  }
}

// a + (b - a) * weight / 256, entry by entry.
Palette Blend(const Palette& a, const Palette& b, int weight) {
  Palette out{};
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint8_t>(a[i] + (b[i] - a[i]) * weight / 256);
  return out;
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

CaldurCredits::CaldurCredits() : found_(FadeFramePalette()) {
  AdoptPalette(found_);
}

void CaldurCredits::MakeStartScreen(std::uint8_t* screen) {
  DrawOutline(screen, {kFrameLeft, kFrameTop, kFrameRight, kFrameBottom}, kFrameColour);
  MarkPaletteChanged();
}

void CaldurCredits::Begin(const std::uint8_t* screen) {
  std::memcpy(start_.data(), screen, kScreenBytes);
}

Palette CaldurCredits::ColoursFor(const SongMoment& song) const {
  const int flash = std::max(0, kFlashFrames - song.beat_frame) * 64 / kFlashFrames;
  Palette ours{};
  CaldurBackdrop::Colours(song.section, flash, ours);
  if (song.section > 0 && song.section_frame < kBlendFrames) {
    Palette before{};
    CaldurBackdrop::Colours(song.section - 1, flash, before);
    ours = Blend(before, ours, song.section_frame * 256 / kBlendFrames);
  }
  auto set = [&ours](int entry, Rgb c) {
    ours[static_cast<std::size_t>(3 * entry)] = static_cast<std::uint8_t>(c.r);
    ours[static_cast<std::size_t>(3 * entry + 1)] = static_cast<std::uint8_t>(c.g);
    ours[static_cast<std::size_t>(3 * entry + 2)] = static_cast<std::uint8_t>(c.b);
  };
  const std::size_t frame = 3 * std::size_t{kFrameColour};
  set(kFrameColour, {found_[frame], found_[frame + 1], found_[frame + 2]});
  set(kBody, {60, 62, 63});
  set(kHeading, {63, 54, 18});
  // From the fade's colours into our own as the frame opens.
  return Blend(found_, ours, std::min(song.clock, kBlendFrames) * 256 / kBlendFrames);
}

void CaldurCredits::Draw(const SongMoment& song, std::uint8_t* screen) {
  SetBasePalette(ColoursFor(song));
  SetLevel(song.rows_left * kFullLevel / kFadeRows);
  std::memcpy(screen, start_.data(), kScreenBytes);
  if (song.clock == 0) return;  // the first frame is the screen as it was found

  const ScreenRect window = OpenWindow(song.clock);
  backdrop_.Draw(song, window, Intersect(kPanel, window), screen);
  if (song.clock < kOpenFrames) {
    DrawOutline(screen, window, kFrameColour);
    return;
  }
  // The first page comes in once the screen is open, each later one as its order begins.
  const int since = song.section == 0 ? song.clock - kOpenFrames : song.section_frame;
  const int rest = std::max(0, kSlideFrames - since);
  const int dx = kScreenWidth * rest * rest / (kSlideFrames * kSlideFrames);
  if (song.section > 0 && rest > 0)
    DrawPage(song.section - 1, dx - kScreenWidth, song.clock, screen);
  DrawPage(song.section, dx, song.clock, screen);
}

}  // namespace parts
