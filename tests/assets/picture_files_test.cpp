#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "asset_bytes.h"
#include "fresh_directory.h"
#include "titles.h"

namespace {

constexpr std::size_t kPixels = 1078;

class PictureFile : public testing::TestWithParam<const char*> {};

TEST_P(PictureFile, HasTheExactHeaderAndSize) {
  const auto b = ReadBytes(ShowFile(GetParam()));
  ASSERT_EQ(b.size(), 1078u + 64000u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  const struct {
    std::size_t offset;
    std::uint32_t value;
  } kFields32[] = {{2, 65078}, {6, 0},  {10, 1078},  {14, 40},  {18, 320},
                   {22, 200},  {30, 0}, {34, 64000}, {46, 256}, {50, 0}};
  for (const auto& f : kFields32) EXPECT_EQ(Le32(b, f.offset), f.value) << "offset " << f.offset;
  EXPECT_EQ(Le16(b, 26), 1);  // planes
  EXPECT_EQ(Le16(b, 28), 8);  // bits per pixel
}

TEST_P(PictureFile, ColourTableSurvivesTheSixBitDac) {
  // Each byte is 4v + v/16 for a DAC level v, so dividing by 4 gives v back exactly; the
  // fourth byte of each entry is 0.
  const auto b = ReadBytes(ShowFile(GetParam()));
  ASSERT_GE(b.size(), 1078u);
  for (std::size_t i = 0; i < 256; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      const int byte = b[54 + 4 * i + c];
      EXPECT_EQ(byte, 4 * (byte / 4) + byte / 64) << "entry " << i << " component " << c;
    }
    EXPECT_EQ(b[54 + 4 * i + 3], 0) << "entry " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Defaults, PictureFile,
                         testing::Values("presents.bmp", "munch.bmp", "end.bmp", "caldur.bmp"));

// A screen pixel read from a bottom-up file: screen row y is file row 199 - y.
std::uint8_t ScreenPixel(const std::vector<std::uint8_t>& b, int x, int y) {
  return b.at(kPixels + static_cast<std::size_t>(199 - y) * 320 + static_cast<std::size_t>(x));
}

bool IsTitleColour(std::uint8_t index) {
  return index >= pictures::kTitleFirst && index < pictures::kTitleFirst + pictures::kTitleShades;
}

TEST(PictureTitles, LetterPixelsLandBottomUp) {
  const struct {
    const char* file;
    pictures::TitleSpot spot;
  } kCases[] = {{"presents.bmp", pictures::kPresentsTitle},
                {"munch.bmp", pictures::kMunchTitle},
                {"end.bmp", pictures::kEndTitle}};
  for (const auto& c : kCases) {
    const auto b = ReadBytes(ShowFile(c.file));
    ASSERT_EQ(b.size(), 65078u) << c.file;
    // The middle of the first lit cell of the first letter, in screen coordinates.
    int col = 0;
    int row = 0;
    while (!pictures::GlyphLit(c.spot.text[0], col, row)) {
      if (++col == pictures::kGlyphWidth) col = 0, ++row;
      ASSERT_LT(row, pictures::kGlyphHeight);
    }
    const int x = c.spot.Left() + col * c.spot.scale + c.spot.scale / 2;
    const int y = c.spot.top + row * c.spot.scale + c.spot.scale / 2;
    EXPECT_TRUE(IsTitleColour(ScreenPixel(b, x, y))) << c.file << " at " << x << "," << y;
    // Read top-down instead, the same place holds no letter.
    EXPECT_FALSE(IsTitleColour(ScreenPixel(b, x, 199 - y))) << c.file;
  }
}

TEST(PictureHalves, EachHalfOfTheFadePictureStandsAlone) {
  // The fade part shows rows 0-99 and rows 100-199 on their own, the other half cleared to
  // entry 0: that entry is black, each half carries a full picture, and no colour entry is
  // shared, so neither half needs the other.
  const auto b = ReadBytes(ShowFile("caldur.bmp"));
  ASSERT_EQ(b.size(), 65078u);
  EXPECT_EQ(b[54] | b[55] | b[56], 0);
  std::set<int> upper;
  std::set<int> lower;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) (y < 100 ? upper : lower).insert(ScreenPixel(b, x, y));
  }
  EXPECT_GE(upper.size(), 48u);
  EXPECT_GE(lower.size(), 48u);
  for (int index : upper) EXPECT_EQ(lower.count(index), 0u) << "entry " << index;
}

TEST(PictureGenerator, DrawsTheSameBytesEveryRun) {
  const test_support::FreshDirectory dir;
  ASSERT_EQ(std::system((std::string(MAKE_PICTURES) + " " + dir.path().string()).c_str()), 0);
  for (const char* name : {"presents.bmp", "munch.bmp", "end.bmp", "caldur.bmp"}) {
    EXPECT_EQ(ReadBytes(dir / name), ReadBytes(ShowFile(name))) << name;
  }
}

}  // namespace
