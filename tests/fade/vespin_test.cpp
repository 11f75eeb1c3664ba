#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <vector>

#include "fade/fade_levels.h"
#include "fade/vespin.h"
#include "gfx/mcganew.h"
#include "machine_test.h"
#include "pc/display.h"
#include "pc/regs.h"
#include "pc/time.h"
#include "show_dir.h"

namespace {

using namespace Vespin;

using Rgb = std::array<int, 3>;

Rgb Entry(const std::uint8_t* table, int i) {
  return {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
}

class VespinTest : public test_machine::MachineTest {
 protected:
  VespinTest() : test_machine::MachineTest({.speed = 50.0}) {}
  std::vector<std::uint8_t> Screen() const {
    return {MCGANEW::VGAptr.host(), MCGANEW::VGAptr.host() + 64000};
  }
};

// A colour-table byte of 252..255 shows 62 at the last fade-in level and 63 at the first
// fade-out level; a byte below 4 never shows.
TEST_F(VespinTest, PictureFadeStepScalesTheSixBitValues) {
  MCGANEW::start_MCGA();
  pc::LocalBytes palette(1024), palette2(1024);
  for (int i = 0; i < 256; ++i) {
    palette[4 * i] = 3;                                           // blue
    palette[4 * i + 1] = 128;                                     // green
    palette[4 * i + 2] = static_cast<std::uint8_t>(252 + i % 4);  // red
  }
  const struct {
    float level;
    Rgb shown;
  } cases[] = {{0.99999934f, {62, 31, 0}}, {1.0f, {63, 32, 0}}, {0.0099999998f, {0, 0, 0}}};
  for (const auto& c : cases) {
    PictureFadeStep(palette.far(), palette2.far(), c.level);
    const auto dac = pc::dac();
    for (int i = 0; i < 256; ++i)
      ASSERT_EQ(Entry(dac.data(), i), c.shown) << i << " at " << c.level;
  }
}

TEST_F(VespinTest, FrameColourAtTheFirstAndLastFrameStep) {
  pc::LocalBytes palette(768);
  FramePalette(palette.far(), 0.0f);
  EXPECT_EQ(Entry(palette.data(), 192), (Rgb{0, 0, 0}));
  FramePalette(palette.far(), 0.98999953f);
  EXPECT_EQ(Entry(palette.data(), 192), (Rgb{30, 31, 30}));
  EXPECT_EQ(Entry(palette.data(), 0), (Rgb{0, 0, 0}));
  FramePalette(palette.far(), 1.0f);
  EXPECT_EQ(Entry(palette.data(), 126), (Rgb{63, 0, 63}));
  EXPECT_EQ(Entry(palette.data(), 128), (Rgb{63, 0, 63}));
  EXPECT_EQ(Entry(palette.data(), 255), (Rgb{0, 63, 0}));
}

// A closed outline one pixel wide, 105 x 104, from (108, 48) to (212, 151); all else black.
TEST_F(VespinTest, FrameIsAClosedOutline) {
  pc::block_fill(MCGANEW::VGAptr, 0x33, 64000);
  DrawFrame();
  const auto screen = Screen();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inside_box = x >= 108 && x <= 212 && y >= 48 && y <= 151;
      const bool on_edge = inside_box && (x == 108 || x == 212 || y == 48 || y == 151);
      ASSERT_EQ(screen[320 * y + x], on_edge ? 192 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(std::count(screen.begin(), screen.end(), 192), 2 * 105 + 2 * 104 - 4);
}

// Each half at its own place with the other half black, whatever the screen held.
TEST_F(VespinTest, EachHalfIsShownAloneAtItsPlace) {
  const pc::FarPtr back = pc::farmalloc(64000);
  for (std::uint32_t k = 0; k < 64000; ++k) back[k] = static_cast<std::uint8_t>(1 + k % 200);
  const struct {
    void (*show)(pc::FarPtr);
    int first_row, last_row;
  } halves[] = {{ShowUpperHalf, 0, 99}, {ShowLowerHalf, 100, 199}};
  for (const auto& h : halves) {
    pc::block_fill(MCGANEW::VGAptr, 0x44, 64000);
    h.show(back);
    const auto screen = Screen();
    for (std::uint32_t k = 0; k < 64000; ++k) {
      const int row = static_cast<int>(k / 320);
      const int expected = row >= h.first_row && row <= h.last_row ? back[k] : 0;
      ASSERT_EQ(screen[k], expected) << "row " << row;
    }
  }
}

// The BIOS palette loads of a run: ES:DX's table, copied when the call is made.
struct BiosLoads {
  std::vector<std::array<std::uint8_t, 768>> tables;
  std::vector<int> frame_pixels;  // colour-192 pixels on screen at each load
  BiosLoads() {
    pc::set_interrupt_hook([this](int number, pc::REGS& regs, pc::SREGS& segs) {
      if (number == 0x10 && regs.x.ax == 0x1012) {
        const pc::FarPtr table{segs.es, regs.x.dx};
        std::array<std::uint8_t, 768> copy;
        for (std::uint32_t k = 0; k < 768; ++k) copy[k] = table[k];
        tables.push_back(copy);
        frame_pixels.push_back(static_cast<int>(
            std::count(MCGANEW::VGAptr.host(), MCGANEW::VGAptr.host() + 64000, 192)));
      }
      if (number == 0x10) ++video_calls;
      return false;
    });
  }
  ~BiosLoads() { pc::set_interrupt_hook({}); }
  int video_calls = 0;
};

class VespinRunTest : public VespinTest {
 protected:
  void SetUp() override {
    VespinTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    VespinTest::TearDown();
  }
  ShowDir dir_;
  std::filesystem::path previous_;
};

// The whole part: one black load, then 34 frame loads while the frame is on screen, the last
// with colour 192 at (30, 31, 30); paced by 404 retraces and 34 delays; text mode at the end.
TEST_F(VespinRunTest, RunsThePartAndEndsInTextMode) {
  dir_.Picture("caldur.bmp", picture_file::Make());
  BiosLoads loads;
  const std::int64_t start = pc::machine_ns();
  EXPECT_EQ(RunVespin(), 0);
  const double seconds = static_cast<double>(pc::machine_ns() - start) / 1e9;
  EXPECT_GE(seconds, 404 / pc::kDisplayFrameRate.hz() + 3.4);

  ASSERT_EQ(loads.tables.size(), 35u);
  EXPECT_EQ(loads.tables[0], (std::array<std::uint8_t, 768>{}));
  EXPECT_EQ(Entry(loads.tables[1].data(), 192), (Rgb{0, 0, 0}));
  EXPECT_EQ(Entry(loads.tables[34].data(), 192), (Rgb{30, 31, 30}));
  for (std::size_t k = 1; k < 35; ++k) EXPECT_EQ(loads.frame_pixels[k], 414) << k;
  EXPECT_EQ(pc::video_mode(), 0x03);
}

// A short file: the rows it lacks stay black in BackBuffer (the heap's first block, left
// allocated at the end), even where the heap held something before.
TEST_F(VespinRunTest, ShortPictureLeavesTheRestOfTheBufferBlack) {
  auto file = picture_file::Make(kPixelDataOffset, picture_file::DefaultColour,
                                 [](int, int) { return std::uint8_t{9}; });
  file.resize(kPixelDataOffset + 50 * 320);
  dir_.Picture("caldur.bmp", file);
  const pc::FarPtr used_before = pc::farmalloc(64000);
  pc::block_fill(used_before, 0xEE, 64000);
  pc::farfree(used_before);

  EXPECT_EQ(RunVespin(), 0);
  const pc::FarPtr back{pc::kHeapSegment, 0};
  for (std::uint32_t k = 0; k < 64000; ++k) {
    ASSERT_EQ(back[k], k >= 150 * 320 ? 9 : 0) << "row " << k / 320;
  }
}

TEST_F(VespinRunTest, FailuresAreReportedBeforeAnyModeChange) {
  dir_.Picture("elsewhere.bmp", picture_file::Make());
  const struct {
    const char* what;
    bool picture;
    std::uint32_t heap;
    const char* message;
  } cases[] = {{"no picture", false, 0x80000, "Can't open caldur.bmp\n"},
               {"no memory", true, 63999, "Can't allocate memory.\n"}};
  for (const auto& c : cases) {
    if (c.picture) dir_.Picture("caldur.bmp", picture_file::Make());
    pc::set_heap_size(c.heap);
    BiosLoads calls;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunVespin(), 1) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(calls.video_calls, 0) << c.what;
    EXPECT_EQ(pc::video_mode(), 0x03);
  }
}

}  // namespace
