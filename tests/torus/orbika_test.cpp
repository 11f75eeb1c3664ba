#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fake_player.h"
#include "golden_frame.h"
#include "pc/display.h"
#include "pc/memory.h"
#include "pc/random.h"
#include "plain_frame.h"
#include "ramp_palette.h"
#include "render/render.h"
#include "torus/orbika.h"
#include "torus/scene.h"
#include "torus/torus_frame.h"

namespace {

class OrbikaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_machine::Start({.unpaced = true});
    pc::set_heap_size(65536);  // the program's own request
    pc::set_random_state(0);
  }
  void TearDown() override { test_machine::Stop(); }

  static std::array<int, 3> Angles() {
    return {Renderer::AngleX, Renderer::AngleY, Renderer::AngleZ};
  }
};

TEST_F(OrbikaTest, WithoutAPlayerLeavesAtOnce) {
  std::memset(pc::kVideoMemory.host(), 0x33, 64000);
  const auto dac = pc::dac();
  EXPECT_EQ(Orbika::RunOrbika(), 0);
  EXPECT_EQ(pc::video_mode(), 0x03);
  EXPECT_EQ(pc::dac(), dac);
  EXPECT_EQ(std::vector<std::uint8_t>(pc::kVideoMemory.host(), pc::kVideoMemory.host() + 64000),
            std::vector<std::uint8_t>(64000, 0x33));
}

// With the song already at 13 one frame is shown; the part sends the player nothing, frees its
// buffer and is back in text mode.
TEST_F(OrbikaTest, SongAt13ShowsExactlyOneFrame) {
  torus_test::FakePlayer player;
  player.SetSeq(13);
  EXPECT_EQ(Orbika::RunOrbika(), 0);
  EXPECT_EQ(Angles(), (std::array<int, 3>{77, 150, 223}));
  EXPECT_EQ(pc::video_mode(), 0x03);
  EXPECT_TRUE(player.commands.empty());
  EXPECT_FALSE(pc::farmalloc(64000).is_null()) << "the frame buffer was not freed";
}

TEST_F(OrbikaTest, StartUp) {
  torus_test::FakePlayer player;
  Orbika::BuildScene();
  EXPECT_EQ(TorusScene::LastTorusFace, 128);
  EXPECT_EQ(TorusScene::LastRingFace, 144);
  EXPECT_EQ(TorusScene::FaceCount, 193);
  const std::uint32_t after_scene = pc::random_state();

  Orbika::InitDisplay();
  EXPECT_EQ(pc::video_mode(), 0x13);
  EXPECT_EQ(Angles(), (std::array<int, 3>{74, 148, 222}));
  EXPECT_FALSE(TorusFrame::FrameBuffer.is_null());

  // The copper ramp, the greys, 64 random reds drawn red, green, blue right after the
  // debris, and the mode's default palette above.
  pc::set_random_state(after_scene);
  std::array<std::uint8_t, 768> expected = torus_test::RampsOverDefaultPalette();
  for (int i = 128; i < 192; ++i) {
    expected[3 * i + 0] = static_cast<std::uint8_t>(pc::Random(31) + 31);
    expected[3 * i + 1] = static_cast<std::uint8_t>(pc::Random(31));
    expected[3 * i + 2] = static_cast<std::uint8_t>(pc::Random(8) + 8);
  }
  EXPECT_EQ(pc::dac(), expected);
  EXPECT_EQ(pc::random_state(), [] {
    // 490 debris draws and 192 palette draws.
    pc::set_random_state(0);
    for (int i = 0; i < 490 + 192; ++i) pc::Random(2);
    return pc::random_state();
  }());
}

// Frame n uses (74 + 3n, 148 + 2n, 222 + n) mod 512; each frame makes 49 colour draws.
TEST_F(OrbikaTest, FramesStepTheAnglesAndDrawDebrisColours) {
  torus_test::FakePlayer player;
  Orbika::BuildScene();
  Orbika::InitDisplay();
  for (int n = 0; n < 300; ++n) {
    ASSERT_EQ(Angles(),
              (std::array<int, 3>{(74 + 3 * n) % 512, (148 + 2 * n) % 512, (222 + n) % 512}))
        << "frame " << n;
    const std::uint32_t before = pc::random_state();
    Orbika::DrawFrame();
    const std::uint32_t after = pc::random_state();
    pc::set_random_state(before);
    for (int i = 0; i < 49; ++i) pc::Random(193);
    ASSERT_EQ(pc::random_state(), after) << "frame " << n;
  }
}

// The first frame and the hundredth, with the palette, against pictures looked at and kept.
TEST_F(OrbikaTest, FramesMatchTheGoldenPictures) {
  torus_test::FakePlayer player;
  Orbika::BuildScene();
  Orbika::InitDisplay();
  Orbika::DrawFrame();
  torus_test::ExpectScreenIsGolden("orbika-frame-000");
  for (int n = 1; n < 100; ++n) Orbika::DrawFrame();
  torus_test::ExpectScreenIsGolden("orbika-frame-099");
}

// Every frame the program can show (the angles repeat after 512 frames) is the frame the plain
// rules draw, debris colours included.
TEST_F(OrbikaTest, EveryFrameFollowsThePlainRules) {
  torus_test::FakePlayer player;
  Orbika::BuildScene();
  Orbika::InitDisplay();
  for (int n = 0; n < 512; ++n) {
    const std::uint32_t before = pc::random_state();
    const std::vector<std::uint8_t> expected = torus_test::PlainFrame(193, 128, 144);
    const std::uint32_t after = pc::random_state();
    pc::set_random_state(before);
    Orbika::DrawFrame();
    ASSERT_EQ(pc::random_state(), after) << "frame " << n;
    ASSERT_EQ(std::memcmp(pc::kVideoMemory.host(), expected.data(), 64000), 0) << "frame " << n;
  }
}

// A frame clears only the rows the last one drew; drawing each frame again after a whole clear
// of a dirtied buffer must give the same frame buffer and video memory, byte for byte.
TEST_F(OrbikaTest, ClearingTheDrawnRowsMatchesAWholeClear) {
  torus_test::FakePlayer player;
  Orbika::BuildScene();
  Orbika::InitDisplay();
  const auto bytes = [](pc::FarPtr p) {
    return std::vector<std::uint8_t>(p.host(), p.host() + 64000);
  };
  for (int n = 0; n < 512; ++n) {
    const std::array<int, 3> angles = Angles();
    const std::uint32_t random = pc::random_state();
    Orbika::DrawFrame();
    const std::vector<std::uint8_t> frame = bytes(TorusFrame::FrameBuffer);
    const std::vector<std::uint8_t> screen = bytes(pc::kVideoMemory);

    Renderer::AngleX = static_cast<std::int16_t>(angles[0]);
    Renderer::AngleY = static_cast<std::int16_t>(angles[1]);
    Renderer::AngleZ = static_cast<std::int16_t>(angles[2]);
    pc::set_random_state(random);
    pc::block_fill(TorusFrame::FrameBuffer, 0x5A, 64000);
    pc::block_fill(pc::kVideoMemory, 0xA5, 64000);
    TorusFrame::MarkWholeFrameDrawn();
    Orbika::DrawFrame();
    ASSERT_EQ(bytes(TorusFrame::FrameBuffer), frame) << "frame " << n;
    ASSERT_EQ(bytes(pc::kVideoMemory), screen) << "frame " << n;
  }
}

TEST_F(OrbikaTest, NoRoomForTheFrameBufferEndsWith203) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        pc::set_heap_size(1000);
        Orbika::InitDisplay();
      },
      ::testing::ExitedWithCode(203), "Runtime error 203");
}

}  // namespace
