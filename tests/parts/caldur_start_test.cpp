// caldur begins from the screen the picture fade leaves: its frame on black and the frame
// palette at the fade's last level.
#include <gtest/gtest.h>

#include <cstring>

#include "fade/fade_levels.h"
#include "fade/vespin.h"
#include "gfx/mcganew.h"
#include "machine_test.h"
#include "parts/caldur_credits.h"
#include "pc/pc.h"

namespace {

using CaldurStart = test_machine::MachineTest;

TEST_F(CaldurStart, FirstFrameIsTheFadesScreenAndPalette) {
  MCGANEW::start_MCGA();
  Vespin::DrawFrame();
  // 256 palette entries of three bytes each.
  pc::LocalBytes table(768);
  float last = 0.0f;
  // The callback overwrites `last` at every level the fade reports, so after the call it holds the
  // final one, and the expected palette is built from that level.
  Vespin::FrameFadeIn([&](float j) { last = j; });
  Vespin::FramePalette(table.far(), last);

  parts::CaldurCredits caldur;
  {
    const parts::Palette expected = [&] {
      parts::Palette p{};
      std::memcpy(p.data(), table.data(), p.size());
      return p;
    }();
    EXPECT_EQ(parts::FadeFramePalette(), expected);
    EXPECT_EQ(caldur.palette(), expected);
  }
  EXPECT_FALSE(caldur.TakePaletteChange()) << "keeps the palette it found";

  std::array<std::uint8_t, parts::kScreenBytes> found{}, drawn{};
  std::memcpy(found.data(), pc::kVideoMemory.host(), found.size());
  // Begin gets a copy of video memory taken after the fade. Since `drawn` starts zeroed, Draw has
  // to reproduce each byte of that copy, the picture's pixels included, for the comparison to
  // hold.
  caldur.Begin(found.data());
  parts::SongMoment first;
  first.player = true;
  first.rows_left = 500;
  caldur.Draw(first, drawn.data());
  EXPECT_EQ(drawn, found);
  EXPECT_FALSE(caldur.TakePaletteChange());
}

}  // namespace
