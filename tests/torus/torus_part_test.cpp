// The frame tests both torus programs share (torus_part_test.h): the angles a frame steps, the
// golden pictures, the plain rules, and the clearing of the rows drawn.
#include "torus_part_test.h"

#include <cstring>
#include <vector>

#include "fake_player.h"
#include "golden_frame.h"
#include "plain_frame.h"
#include "torus/torus_frame.h"

namespace torus_test {
namespace {

// Frame n uses (74, 148, 222) + n * step, modulo the table size; each frame makes the part's
// colour draws and draws nothing above its highest colour but 255.
TEST_P(TorusPartTest, FramesStepTheAnglesAndDrawTheirColours) {
  const TorusPart& part = GetParam();
  FakePlayer player;
  part.build_scene();
  part.init_display();
  for (int n = 0; n < 300; ++n) {
    ASSERT_EQ(Angles(), (std::array<int, 3>{(74 + part.step[0] * n) % part.period,
                                            (148 + part.step[1] * n) % part.period,
                                            (222 + part.step[2] * n) % part.period}))
        << "frame " << n;
    const std::uint32_t before = pc::random_state();
    part.draw_frame();
    const std::uint32_t after = pc::random_state();
    pc::set_random_state(before);
    for (int i = 0; i < part.draws; ++i) pc::Random(static_cast<std::uint16_t>(part.face_count));
    ASSERT_EQ(pc::random_state(), after) << "frame " << n;
    if (n % 50 == 0) {
      const std::uint8_t* screen = pc::kVideoMemory.host();
      for (int i = 0; i < 64000; ++i) {
        ASSERT_TRUE(screen[i] <= part.highest_colour || screen[i] == 255)
            << "frame " << n << " pixel " << i;
      }
    }
  }
}

// The first frame and the hundredth, with the palette, against pictures looked at and kept.
TEST_P(TorusPartTest, FramesMatchTheGoldenPictures) {
  const TorusPart& part = GetParam();
  FakePlayer player;
  part.build_scene();
  part.init_display();
  part.draw_frame();
  ExpectScreenIsGolden(part.name + "-frame-000");
  for (int n = 1; n < 100; ++n) part.draw_frame();
  ExpectScreenIsGolden(part.name + "-frame-099");
}

// Every frame the program can show (the angles repeat after the table's size) is the frame the
// plain rules draw, debris colours included.
TEST_P(TorusPartTest, EveryFrameFollowsThePlainRules) {
  const TorusPart& part = GetParam();
  FakePlayer player;
  part.build_scene();
  part.init_display();
  for (int n = 0; n < part.period; ++n) {
    const std::uint32_t before = pc::random_state();
    const std::vector<std::uint8_t> expected =
        PlainFrame(part.face_count, part.last_torus, part.last_ring);
    const std::uint32_t after = pc::random_state();
    pc::set_random_state(before);
    part.draw_frame();
    ASSERT_EQ(pc::random_state(), after) << "frame " << n;
    ASSERT_EQ(std::memcmp(pc::kVideoMemory.host(), expected.data(), 64000), 0) << "frame " << n;
  }
}

// A frame clears only the rows the last one drew; drawing each frame again after a whole clear
// of a dirtied buffer must give the same frame buffer and video memory, byte for byte.
TEST_P(TorusPartTest, ClearingTheDrawnRowsMatchesAWholeClear) {
  const TorusPart& part = GetParam();
  FakePlayer player;
  part.build_scene();
  part.init_display();
  const auto bytes = [](pc::FarPtr p) {
    return std::vector<std::uint8_t>(p.host(), p.host() + 64000);
  };
  for (int n = 0; n < part.period; ++n) {
    const std::array<int, 3> angles = Angles();
    const std::uint32_t random = pc::random_state();
    part.draw_frame();
    const std::vector<std::uint8_t> frame = bytes(TorusFrame::FrameBuffer);
    const std::vector<std::uint8_t> screen = bytes(pc::kVideoMemory);

    Renderer::AngleX = static_cast<std::int16_t>(angles[0]);
    Renderer::AngleY = static_cast<std::int16_t>(angles[1]);
    Renderer::AngleZ = static_cast<std::int16_t>(angles[2]);
    pc::set_random_state(random);
    pc::block_fill(TorusFrame::FrameBuffer, 0x5A, 64000);
    pc::block_fill(pc::kVideoMemory, 0xA5, 64000);
    TorusFrame::MarkWholeFrameDrawn();
    part.draw_frame();
    ASSERT_EQ(bytes(TorusFrame::FrameBuffer), frame) << "frame " << n;
    ASSERT_EQ(bytes(pc::kVideoMemory), screen) << "frame " << n;
  }
}

}  // namespace
}  // namespace torus_test
