// ORBIKA in-process: its frames through the torus programs' suite, and what is its own: leaving
// without a player or at order 13, the start-up with its debris, no room for its frame buffer.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "fake_player.h"
#include "pc/display.h"
#include "pc/memory.h"
#include "pc/random.h"
#include "ramp_palette.h"
#include "torus/orbika.h"
#include "torus/scene.h"
#include "torus/torus_frame.h"
#include "torus_part_test.h"

namespace {

using torus_test::TorusPart;
using torus_test::TorusPartTest;

INSTANTIATE_TEST_SUITE_P(Orbika, TorusPartTest,
                         ::testing::Values(TorusPart{.name = "orbika",
                                                     .build_scene = Orbika::BuildScene,
                                                     .init_display = Orbika::InitDisplay,
                                                     .draw_frame = Orbika::DrawFrame,
                                                     .face_count = 193,
                                                     .last_torus = 128,
                                                     .last_ring = 144,
                                                     .step = {3, 2, 1},
                                                     .period = 512,
                                                     .draws = 49,
                                                     .highest_colour = 192}),
                         [](const auto& info) { return info.param.name; });

using OrbikaTest = torus_test::TorusPartMachine;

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
