// The F12 pair: where the files go, their names and sizes, and the scaled pixels.
#include "screenshot/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "fresh_directory.h"
#include "png/png_image.h"

namespace {

namespace fs = std::filesystem;
using screenshot::kPictureHeight;
using screenshot::kPictureWidth;

// Writes screenshot pairs from a known picture and palette into a fresh show directory, then reads
// the files back to check names, sizes, pixels and stored palette. SetUp fills pixels_ and dac_
// before each test, write() turns them into a pair, and dac_argb gives the colour a decoded pixel
// must have. Tests about numbering and failure prepare the captures entry first, because the
// writer acts on what it finds there.
class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    // A picture whose every pixel differs from its neighbours, in a palette of distinct colours.
    for (int i = 0; i < 64000; ++i) pixels_[i] = static_cast<std::uint8_t>((i % 320) * 7 + i / 320);
    // Entries 64 apart share red and blue but differ by 16 in green, so no two are equal: entry
    // 136 is (8, 34, 55) and entry 200 is (8, 50, 55).
    for (int i = 0; i < 256; ++i) {
      dac_[3 * i] = static_cast<std::uint8_t>(i & 63);
      dac_[3 * i + 1] = static_cast<std::uint8_t>((i >> 2) & 63);
      dac_[3 * i + 2] = static_cast<std::uint8_t>(63 - (i & 63));
    }
  }
  screenshot::ScreenshotPair write() {
    std::string why;
    auto pair = screenshot::write_screenshot_pair(show_.path(), pixels_.data(), dac_, why);
    EXPECT_TRUE(pair.has_value()) << why;
    // On failure an empty pair is returned, so the calling test goes on to its own checks without
    // reading an empty optional.
    return pair.value_or(screenshot::ScreenshotPair{});
  }

  test_support::FreshDirectory show_;  // the show's directory
  std::array<std::uint8_t, 64000> pixels_{};
  std::array<std::uint8_t, 768> dac_{};
};

// Opaque ARGB with each 6-bit value widened to 8 bits by repeating its top bits. Entry 200 becomes
// 0xff20cbdf.
std::uint32_t dac_argb(const std::array<std::uint8_t, 768>& dac, int index) {
  const auto up = [](std::uint8_t v) { return static_cast<std::uint32_t>(v << 2 | v >> 4); };
  return 0xff000000u | up(dac[3 * index]) << 16 | up(dac[3 * index + 1]) << 8 |
         up(dac[3 * index + 2]);
}

TEST_F(Screenshot, ThePairGoesIntoCapturesNextToTheShowAt4To3AndRaw) {
  const screenshot::ScreenshotPair pair = write();
  EXPECT_EQ(pair.scaled, show_ / "captures" / "bramblix-0001.png");
  EXPECT_EQ(pair.raw, show_ / "captures" / "bramblix-0001-320x200.png");
  EXPECT_EQ(pair.width, 1600);
  EXPECT_EQ(pair.height, 1200);
  EXPECT_EQ(screenshot::describe(pair, show_.path()),
            "captures/bramblix-0001.png (1600 x 1200) and captures/bramblix-0001-320x200.png");

  std::vector<std::uint32_t> scaled, raw;
  int w = 0, h = 0;
  ASSERT_TRUE(png::read_argb_png(pair.scaled, scaled, w, h));
  ASSERT_EQ(w, 1600);
  ASSERT_EQ(h, 1200);
  // Every 5 x 6 block is its source pixel, in the DAC's colour.
  int wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Counts mismatches because an assertion for each of 1.92 million pixels would be slow and
      // flood the output. Pixel (1599, 1199) maps back to source pixel (319, 199).
      wrong += scaled[y * w + x] != dac_argb(dac_, pixels_[(y / 6) * kPictureWidth + x / 5]);
    }
  }
  EXPECT_EQ(wrong, 0);

  ASSERT_TRUE(png::read_argb_png(pair.raw, raw, w, h));
  ASSERT_EQ(w, kPictureWidth);
  ASSERT_EQ(h, kPictureHeight);
  // Adds to the count from the scaled picture, so it ends at 0 only if both files match.
  for (int i = 0; i < 64000; ++i) wrong += raw[i] != dac_argb(dac_, pixels_[i]);
  EXPECT_EQ(wrong, 0);
}

TEST_F(Screenshot, TheRawOneIsIndexedWithTheWholePalette) {
  const screenshot::ScreenshotPair pair = write();
  png_image image{};
  // libpng's simplified reader requires the version to be set, and the rest zeroed, before reading
  // begins.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, pair.raw.c_str()), 0);
  // Before a format is requested, this describes the file as stored, so it shows whether the PNG
  // itself is indexed.
  EXPECT_NE(image.format & PNG_FORMAT_FLAG_COLORMAP, 0u);
  EXPECT_EQ(image.colormap_entries, 256u);
  // The indices come back as they were.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<std::uint8_t> indices(64000);
  std::vector<std::uint8_t> palette(768);
  // With a colormap format requested, libpng fills the first buffer with indices and the second
  // with 256 RGB entries. A row stride of 0 means rows are packed, 320 bytes each.
  ASSERT_NE(png_image_finish_read(&image, nullptr, indices.data(), 0, palette.data()), 0);
  EXPECT_TRUE(std::equal(indices.begin(), indices.end(), pixels_.begin()));
}

TEST_F(Screenshot, LaterPairsNeverReplaceEarlierOnes) {
  fs::create_directories(show_ / "captures");
  // The gap from 1 to 6 matters: numbering must continue after the highest number present, not
  // fill the first free one. Only the scaled name exists, and that is enough to take the number.
  std::ofstream(show_ / "captures" / "bramblix-0007.png") << "someone's own";
  std::ofstream(show_ / "captures" / "notes.txt") << "not a screenshot";
  const screenshot::ScreenshotPair first = write();
  const screenshot::ScreenshotPair second = write();
  EXPECT_EQ(first.scaled.filename(), "bramblix-0008.png");
  EXPECT_EQ(second.scaled.filename(), "bramblix-0009.png");
  EXPECT_EQ(second.raw.filename(), "bramblix-0009-320x200.png");
  std::ifstream kept(show_ / "captures" / "bramblix-0007.png");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "someone's own");
}

TEST_F(Screenshot, AShowFolderThatCannotHoldCapturesIsOneReason) {
  // A regular file of that name makes it impossible to create the folder.
  std::ofstream(show_ / "captures") << "a file where the folder would go";
  std::string why;
  EXPECT_FALSE(screenshot::write_screenshot_pair(show_.path(), pixels_.data(), dac_, why));
  EXPECT_NE(why.find("captures"), std::string::npos) << why;
  // The reason must fit on one line, as it does for recordings.
  EXPECT_EQ(why.find('\n'), std::string::npos);
}

}  // namespace
