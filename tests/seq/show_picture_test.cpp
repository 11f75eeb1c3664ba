/*
 * Feeds picture files built in memory through Rundale::ReadPicture and compares the DAC and VGA
 * memory with what picture_file::Expect works out from the same bytes. Show sets the mode and
 * reads the file, after which Screen copies the 64000 pixels out. Some tests check hand-worked
 * values instead, so a mistake shared by Expect and the reader can still show.
 */
#include <cstdio>
#include <vector>

#include "gfx/mcganew.h"
#include "machine_test.h"
#include "pc/display.h"
#include "picture_file.h"
#include "seq/show_picture.h"

namespace {

using ShowPictureTest = test_machine::MachineTest;

// Reads `file` as RUNDALE does, onto a freshly set mode 13h screen.
void Show(const std::vector<std::uint8_t>& file) {
  // The table test shows several files in turn, and pixels left from one would stand where the
  // next must give 0.
  MCGANEW::start_MCGA();
  std::FILE* f = std::tmpfile();
  std::fwrite(file.data(), 1, file.size(), f);
  // Reading after writing on one stream needs a repositioning call in between, and the header is
  // at byte 0.
  std::rewind(f);
  Rundale::ReadPicture(f);
  std::fclose(f);
}

std::vector<std::uint8_t> Screen() {
  return {MCGANEW::VGAptr.host(), MCGANEW::VGAptr.host() + 64000};
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> file, std::size_t size) {
  file.resize(size);
  return file;
}

TEST_F(ShowPictureTest, ColourTableBecomesDacTriples) {
  const auto file = picture_file::Make(kPixelDataOffset, [](int i) {
    return i == 5 ? picture_file::Bgr{255, 128, 3} : picture_file::DefaultColour(i);
  });
  Show(file);
  const auto dac = pc::dac();
  // Entry 5 starts at DAC byte 15, red first, and each value loses two bits: 3 gives 0, 128 gives
  // 32, 255 gives 63.
  EXPECT_EQ((std::vector<int>{dac[15], dac[16], dac[17]}), (std::vector<int>{0, 32, 63}));
  EXPECT_EQ(dac, picture_file::Expect(file).dac);
}

TEST_F(ShowPictureTest, FirstRowOfTheFileIsTheBottomRow) {
  Show(picture_file::Make(kPixelDataOffset, picture_file::DefaultColour, [](int, int y) {
    return static_cast<std::uint8_t>(y == 199 ? 11 : y == 0 ? 22 : 33);
  }));
  const auto screen = Screen();
  EXPECT_EQ(screen[199 * 320], 11);
  EXPECT_EQ(screen[199 * 320 + 319], 11);
  EXPECT_EQ(screen[0], 22);
  EXPECT_EQ(screen[100 * 320], 33);
}

// Whatever the file, the screen and DAC are what its bytes give by the reading rules: colour
// table from 54, rows from the sign-extended low half of headersize, missing bytes left at 0.
TEST_F(ShowPictureTest, ReadingRulesForUnusualFiles) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> file;
    int screen_nonzero_at_least;
  } cases[] = {
      {"the usual layout", picture_file::Make(), 60000},
      {"a smaller colour table: rows at 118", picture_file::Make(118), 60000},
      {"rows far on, at 20000", picture_file::Make(20000), 60000},
      {"high half of headersize ignored", picture_file::Make(0x00050436), 60000},
      {"negative low half: rows never found", picture_file::Make(0x00008000), 0},
      {"50 rows and a bit", Truncated(picture_file::Make(), kPixelDataOffset + 50 * 320 + 100),
       15000},
      {"header only", Truncated(picture_file::Make(), sizeof(BMPHEAD)), 0},
      {"half a header", Truncated(picture_file::Make(), 30), 0},
  };
  for (const auto& c : cases) {
    Show(c.file);
    const auto expected = picture_file::Expect(c.file);
    EXPECT_EQ(pc::dac(), expected.dac) << c.what;
    const auto screen = Screen();
    EXPECT_EQ(screen, expected.screen) << c.what;
    // Two blank screens would agree, hence a minimum. Pixels are x + 3y + 1 modulo 256, so a few
    // are 0 and the minimum stays below the full count: 15000 of the 16100 pixels in the 50-row
    // case.
    EXPECT_GE(std::count_if(screen.begin(), screen.end(), [](int v) { return v != 0; }),
              c.screen_nonzero_at_least)
        << c.what;
  }
}

// A short file fills the screen from the bottom: the rows it lacks keep index 0.
TEST_F(ShowPictureTest, ShortFileFillsFromTheBottomAndLeavesIndexZero) {
  Show(Truncated(picture_file::Make(kPixelDataOffset, picture_file::DefaultColour,
                                    [](int, int) { return std::uint8_t{9}; }),
                 kPixelDataOffset + 2 * 320 + 10));
  const auto screen = Screen();
  // The file holds 650 pixels: 640 fill rows 199 and 198, and the last 10 go to row 197.
  EXPECT_EQ(std::count(screen.begin() + 198 * 320, screen.end(), 9), 640);
  EXPECT_EQ(std::count(screen.begin() + 197 * 320, screen.begin() + 198 * 320, 9), 10);
  EXPECT_EQ(std::count(screen.begin(), screen.begin() + 197 * 320, 0), 197 * 320);
}

}  // namespace
