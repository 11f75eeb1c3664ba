// The indexed PNG files: what is written reads back as the same indices and DAC.
#include "png/png_image.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "fresh_directory.h"

namespace {

TEST(IndexedPng, RoundTripKeepsIndicesAndEveryDacLevel) {
  std::array<std::uint8_t, 64000> pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  // Every 6-bit level in each channel, plus stray high bits that the DAC does not keep.
  std::array<std::uint8_t, 768> dac{};
  for (int i = 0; i < 256; ++i) {
    dac[3 * i] = static_cast<std::uint8_t>(i & 63);
    dac[3 * i + 1] = static_cast<std::uint8_t>(63 - (i & 63));
    dac[3 * i + 2] = static_cast<std::uint8_t>(((i * 5) & 63) | (i & 0xC0));
  }
  const test_support::FreshDirectory dir;
  const std::string path = dir / "round-trip.png";
  std::string why;
  ASSERT_TRUE(png::write_indexed_png(path, pixels.data(), dac, why)) << why;

  std::array<std::uint8_t, 64000> read_pixels{};
  std::array<std::uint8_t, 768> palette8{};
  ASSERT_TRUE(png::read_indexed_png(path, read_pixels, palette8));
  EXPECT_EQ(read_pixels, pixels);
  for (int i = 0; i < 768; ++i) {
    EXPECT_EQ(palette8[i] >> 2, dac[i] & 63) << "entry " << i / 3 << " channel " << i % 3;
  }
  EXPECT_EQ(palette8[3 * 63], 255);  // level 63 is full brightness
  EXPECT_EQ(palette8[3 * 32], 130);  // (32 << 2) | (32 >> 4)
}

TEST(IndexedPng, FailedWriteNamesThePathAndTheReason) {
  std::array<std::uint8_t, 64000> pixels{};
  std::array<std::uint8_t, 768> dac{};
  const test_support::FreshDirectory dir;
  // What a capture never writes into: a link (to a file someone keeps), a FIFO, a device.
  const std::string victim = dir / "victim.txt";
  std::FILE* keep = std::fopen(victim.c_str(), "w");
  ASSERT_NE(keep, nullptr);
  std::fputs("kept", keep);
  std::fclose(keep);
  std::filesystem::create_symlink(victim, dir / "link.png");
  ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  for (const Case& c :
       {Case{dir / "no-such-directory/shot.png", "No such file or directory"},
        Case{dir / "link.png", "not a plain file"}, Case{dir / "fifo.png", "not a plain file"},
        Case{"/dev/full", "not a plain file"}}) {
    if (c.path.starts_with("/dev/") && !std::filesystem::exists(c.path)) continue;
    std::string why;
    EXPECT_FALSE(png::write_indexed_png(c.path, pixels.data(), dac, why)) << c.path;
    EXPECT_NE(why.find(c.path), std::string::npos) << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  EXPECT_EQ(std::filesystem::file_size(victim), 4u);  // the link's target is as it was
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.png"));
}

// A capture goes over a file of its name (a run into the same folder again); a picture someone
// keeps never does.
TEST(Png, CapturesReplaceAFileKeptPicturesRefuseTo) {
  const std::array<std::uint8_t, 64000> pixels{};
  const std::array<std::uint8_t, 768> palette{};
  const std::uint8_t rgb[3 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const test_support::FreshDirectory dir;
  const std::string path = dir / "earlier.png";
  struct Case {
    png::Purpose purpose;
    bool indexed;
    bool written;
  };
  for (const Case& c :
       {Case{png::Purpose::kCapture, true, true}, Case{png::Purpose::kKeep, true, false},
        Case{png::Purpose::kKeep, false, false}}) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("someone's own", file);
    std::fclose(file);
    std::string why;
    const bool written =
        c.indexed ? png::write_indexed(path, pixels.data(), 320, 200, palette, c.purpose, why)
                  : png::write_rgb(path, rgb, 2, 2, c.purpose, why);
    EXPECT_EQ(written, c.written) << why;
    EXPECT_EQ(std::filesystem::file_size(path) == 13, !c.written);
    if (!c.written) {
      EXPECT_NE(why.find("File exists"), std::string::npos) << why;
    }
  }
}

TEST(IndexedPng, ReadingSomethingElseFails) {
  std::array<std::uint8_t, 64000> pixels{};
  std::array<std::uint8_t, 768> palette8{};
  const test_support::FreshDirectory dir;
  EXPECT_FALSE(png::read_indexed_png(dir / "missing.png", pixels, palette8));
  const std::string path = dir / "not-a.png";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("\x89PNG\r\n\x1a\n but not really", file);
  std::fclose(file);
  EXPECT_FALSE(png::read_indexed_png(path, pixels, palette8));
}

}  // namespace
