// spinring in-process: its frames through the torus programs' suite, and what is its own: no
// player, a key that ends it, the start-up with only the two ramps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "fake_player.h"
#include "pc/display.h"
#include "pc/random.h"
#include "ramp_palette.h"
#include "torus/scene.h"
#include "torus/spinring.h"
#include "torus_part_test.h"

namespace {

using torus_test::TorusPart;
using torus_test::TorusPartTest;

// The scene ends with the ring, so face_count equals last_ring: no debris, no random draws, and no
// colour above 127, the end of the grey ramp.
INSTANTIATE_TEST_SUITE_P(Spinring, TorusPartTest,
                         ::testing::Values(TorusPart{.name = "spinring",
                                                     .build_scene = Spinring::BuildScene,
                                                     .init_display = Spinring::InitDisplay,
                                                     .draw_frame = Spinring::DrawFrame,
                                                     .face_count = 144,
                                                     .last_torus = 128,
                                                     .last_ring = 144,
                                                     .step = {2, 3, 1},
                                                     .period = 256,
                                                     .draws = 0,
                                                     .highest_colour = 127}),
                         [](const auto& info) { return info.param.name; });

using SpinringTest = torus_test::TorusPartMachine;

TEST_F(SpinringTest, WithoutAPlayerSaysSoAndEndsWith1) {
  ::testing::internal::CaptureStdout();
  // No FakePlayer is alive here, which is what makes the run refuse to start.
  const int code = Spinring::RunSpinring();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "You have no fish in your bucket!\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(pc::video_mode(), 0x03);
}

// A key waiting on standard input before the first frame: the start sequence, one frame, and
// the key is still there afterwards.
TEST_F(SpinringTest, KeyEndsAfterTheFirstFrameAndStaysWaiting) {
  // The pipe stands in for the keyboard. Its write end stays open through the run, so standard
  // input holds one byte and no end of file.
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(write(keys[1], "k", 1), 1);
  const int saved_stdin = dup(STDIN_FILENO);
  dup2(keys[0], STDIN_FILENO);

  torus_test::FakePlayer player;
  const std::uint32_t random_before = pc::random_state();
  const int code = Spinring::RunSpinring();

  char key = 0;
  // Getting the byte after the run shows that the program only looked for a key and did not take
  // it.
  const bool key_left = read(STDIN_FILENO, &key, 1) == 1;
  // The real standard input is put back before the results are checked, so later tests in this
  // binary do not inherit the pipe.
  dup2(saved_stdin, STDIN_FILENO);
  close(saved_stdin);
  close(keys[0]);
  close(keys[1]);

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(key_left);
  EXPECT_EQ(key, 'k');
  // One step from the start: 74 + 2, 148 + 3, 222 + 1.
  EXPECT_EQ(Angles(), (std::array<int, 3>{76, 151, 223}));
  std::vector<std::uint16_t> expected = {0, 3};
  expected.insert(expected.end(), 25, 2);
  EXPECT_EQ(player.commands, expected);
  // The fake player adds 1 to this counter for each command 2, so the 25 above would leave it at
  // 25 or more; to read 0 it must be cleared after the last of them.
  EXPECT_EQ(torus_test::FakePlayer::Record()->tickCounter, 0u);
  EXPECT_EQ(pc::video_mode(), 0x03);
  EXPECT_EQ(pc::random_state(), random_before) << "spinring draws no random numbers";
}

TEST_F(SpinringTest, StartUpWritesOnlyTheTwoRamps) {
  Spinring::BuildScene();
  EXPECT_EQ(TorusScene::LastTorusFace, 128);
  EXPECT_EQ(TorusScene::FaceCount, 144);
  Spinring::InitDisplay();
  EXPECT_EQ(Angles(), (std::array<int, 3>{74, 148, 222}));
  // Entries 128 and up must still hold the mode's default colours, since this scene has no debris
  // to colour.
  std::array<std::uint8_t, 768> expected = torus_test::RampsOverDefaultPalette();
  EXPECT_EQ(pc::dac(), expected);
}

}  // namespace
