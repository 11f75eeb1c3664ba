// caldur after its first frame: the picture fade's frame opens out to the whole screen, a page
// of lettering stands on the panel, and at its end everything fades to black.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "parts/caldur_credits.h"

namespace {

struct Frame {
  std::array<std::uint8_t, parts::kScreenBytes> screen{};
  parts::Palette palette{};
};

// Frames `clock` frames into an order that is `section` orders after the first.
Frame DrawAt(parts::CaldurCredits& caldur, int clock, int section, int rows_left) {
  parts::SongMoment m;
  m.player = true;
  m.clock = clock;
  m.section = section;
  m.section_frame = clock % 538;
  m.beat_frame = clock % 134;
  m.rows_left = rows_left;
  Frame f;
  caldur.Draw(m, f.screen.data());
  f.palette = caldur.palette();
  return f;
}

int Brightness(const parts::Palette& p, std::uint8_t index) {
  return p[3u * index] + p[3u * index + 1] + p[3u * index + 2];
}

TEST(CaldurFrames, OpensOutToTheWholeScreenWithAPageOnIt) {
  parts::CaldurCredits caldur;
  std::array<std::uint8_t, parts::kScreenBytes> found{};
  caldur.MakeStartScreen(found.data());
  caldur.Begin(found.data());
  const Frame f = DrawAt(caldur, 600, 1, 300);
  int unlit = 0, lettering = 0;
  for (std::uint8_t index : f.screen) {
    unlit += Brightness(f.palette, index) == 0;
    lettering += index == 224 || index == 225;
  }
  // Little is black but the letters' shadows and the panel's darkest veins; the page has its
  // lines.
  EXPECT_LT(unlit, static_cast<int>(parts::kScreenBytes) / 10);
  EXPECT_GT(lettering, 2000);
  for (int corner : {0, 319, 199 * 320, 63999}) {
    EXPECT_GT(Brightness(f.palette, f.screen[static_cast<std::size_t>(corner)]), 0) << corner;
  }
}

TEST(CaldurFrames, FadesToBlackAtItsEnd) {
  parts::CaldurCredits caldur;
  std::array<std::uint8_t, parts::kScreenBytes> found{};
  caldur.Begin(found.data());
  EXPECT_NE(DrawAt(caldur, 4000, 8, 12).palette, parts::Palette{});
  EXPECT_EQ(DrawAt(caldur, 4100, 8, 0).palette, parts::Palette{});
}

}  // namespace
