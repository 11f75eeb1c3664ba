#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "fake_player.h"
#include "golden_frame.h"
#include "pc/display.h"
#include "pc/random.h"
#include "plain_frame.h"
#include "ramp_palette.h"
#include "render/render.h"
#include "torus/scene.h"
#include "torus/spinring.h"
#include "torus/torus_frame.h"

namespace {

class SpinringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_machine::Start({.unpaced = true});
    pc::set_heap_size(65536);
  }
  void TearDown() override { test_machine::Stop(); }

  static std::array<int, 3> Angles() {
    return {Renderer::AngleX, Renderer::AngleY, Renderer::AngleZ};
  }
};

TEST_F(SpinringTest, WithoutAPlayerSaysSoAndEndsWith1) {
  ::testing::internal::CaptureStdout();
  const int code = Spinring::RunSpinring();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "You have no fish in your bucket!\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(pc::video_mode(), 0x03);
}

// A key waiting on standard input before the first frame: the start sequence, one frame, and
// the key is still there afterwards.
TEST_F(SpinringTest, KeyEndsAfterTheFirstFrameAndStaysWaiting) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(write(keys[1], "k", 1), 1);
  const int saved_stdin = dup(STDIN_FILENO);
  dup2(keys[0], STDIN_FILENO);

  torus_test::FakePlayer player;
  const std::uint32_t random_before = pc::random_state();
  const int code = Spinring::RunSpinring();

  char key = 0;
  const bool key_left = read(STDIN_FILENO, &key, 1) == 1;
  dup2(saved_stdin, STDIN_FILENO);
  close(saved_stdin);
  close(keys[0]);
  close(keys[1]);

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(key_left);
  EXPECT_EQ(key, 'k');
  EXPECT_EQ(Angles(), (std::array<int, 3>{76, 151, 223}));
  std::vector<std::uint16_t> expected = {0, 3};
  expected.insert(expected.end(), 25, 2);
  EXPECT_EQ(player.commands, expected);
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
  std::array<std::uint8_t, 768> expected = torus_test::RampsOverDefaultPalette();
  EXPECT_EQ(pc::dac(), expected);
}

// Frame n uses (74 + 2n, 148 + 3n, 222 + n) mod 256; only 255 appears above 127.
TEST_F(SpinringTest, FramesStepTheAnglesAndStayInTheRamps) {
  Spinring::BuildScene();
  Spinring::InitDisplay();
  for (int n = 0; n < 300; ++n) {
    ASSERT_EQ(Angles(),
              (std::array<int, 3>{(74 + 2 * n) % 256, (148 + 3 * n) % 256, (222 + n) % 256}))
        << "frame " << n;
    Spinring::DrawFrame();
    if (n % 50 == 0) {
      const std::uint8_t* screen = pc::kVideoMemory.host();
      for (int i = 0; i < 64000; ++i) {
        ASSERT_TRUE(screen[i] < 128 || screen[i] == 255) << "frame " << n << " pixel " << i;
      }
    }
  }
}

// Every frame the program can show (the angles repeat after 256 frames) is the frame the plain
// rules draw.
TEST_F(SpinringTest, EveryFrameFollowsThePlainRules) {
  Spinring::BuildScene();
  Spinring::InitDisplay();
  for (int n = 0; n < 256; ++n) {
    const std::vector<std::uint8_t> expected = torus_test::PlainFrame(144, 128, 144);
    Spinring::DrawFrame();
    ASSERT_EQ(std::memcmp(pc::kVideoMemory.host(), expected.data(), 64000), 0) << "frame " << n;
  }
}

// The first frame and the hundredth, with the palette, against pictures looked at and kept.
TEST_F(SpinringTest, FramesMatchTheGoldenPictures) {
  Spinring::BuildScene();
  Spinring::InitDisplay();
  Spinring::DrawFrame();
  torus_test::ExpectScreenIsGolden("spinring-frame-000");
  for (int n = 1; n < 100; ++n) Spinring::DrawFrame();
  torus_test::ExpectScreenIsGolden("spinring-frame-099");
}

}  // namespace
