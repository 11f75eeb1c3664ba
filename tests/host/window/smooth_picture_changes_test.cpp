// The CPU canvas writes again only where the picture changed: that part written over the last
// picture must give what a whole write of the new one gives, at any letterbox.
#include <gtest/gtest.h>

#include <vector>

#include "window/smooth_picture.h"

namespace {

using Area = host::SmoothPicture::Area;

std::array<std::uint32_t, 256> colour_ramp(std::uint32_t tint) {
  std::array<std::uint32_t, 256> colours{};
  for (std::uint32_t i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | i << 16 | (i * 7 & 0xFF) << 8 | tint;
  return colours;
}

std::vector<std::uint32_t> whole_write(const host::Letterbox& box,
                                       const std::array<std::uint8_t, 64000>& indices,
                                       const std::array<std::uint32_t, 256>& colours) {
  host::SmoothPicture picture;
  picture.layout(box);
  picture.set_image(indices, colours);
  std::vector<std::uint32_t> out(std::size_t(box.width) * box.height);
  picture.write(out.data(), box.width * 4);
  return out;
}

TEST(SmoothPicture, WritingWhatChangedGivesTheWholeNewPicture) {
  std::array<std::uint8_t, 64000> before{};
  for (int i = 0; i < 64000; ++i) before[i] = static_cast<std::uint8_t>(i * 13 + i / 320);
  const auto colours = colour_ramp(0x40);
  for (const host::Letterbox& box :
       {host::letterbox(1280, 960), host::letterbox(1600, 1200), host::letterbox(1920, 1080),
        host::letterbox(300, 200), host::letterbox(1000, 700)}) {
    host::SmoothPicture picture;
    picture.layout(box);
    EXPECT_EQ(picture.set_image(before, colours), picture.whole());
    std::vector<std::uint32_t> shown(std::size_t(box.width) * box.height);
    picture.write(shown.data(), box.width * 4);
    EXPECT_TRUE(picture.set_image(before, colours).empty()) << "the same picture again";

    // A patch in the middle and one pixel in the last corner change.
    std::array<std::uint8_t, 64000> after = before;
    for (int y = 90; y < 97; ++y) {
      for (int x = 150; x < 161; ++x) after[y * 320 + x] ^= 0x55;
    }
    after[63999] ^= 1;
    const Area changed = picture.set_image(after, colours);
    EXPECT_FALSE(changed.empty());
    picture.write(shown.data(), box.width * 4, changed);
    EXPECT_EQ(shown, whole_write(box, after, colours)) << box.width << " x " << box.height;

    // Other colours change every pixel.
    EXPECT_EQ(picture.set_image(after, colour_ramp(0x80)), picture.whole());
  }
}

TEST(SmoothPicture, AreasJoinIntoTheSmallestHoldingBoth) {
  EXPECT_EQ((Area{10, 20, 5, 5}.joined(Area{30, 0, 10, 2})), (Area{10, 0, 30, 25}));
  EXPECT_EQ((Area{}.joined(Area{1, 2, 3, 4})), (Area{1, 2, 3, 4}));
  EXPECT_EQ((Area{1, 2, 3, 4}.joined(Area{})), (Area{1, 2, 3, 4}));
}

}  // namespace
