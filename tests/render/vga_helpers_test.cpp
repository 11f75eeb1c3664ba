/*
 * Checks the DAC and video mode the Renderer helpers leave behind, and the interrupts they raise.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pc/display.h"
#include "pc/regs.h"
#include "pc/testing.h"
#include "render/vga_helpers.h"
#include "test_segment.h"

namespace {

class VgaHelpers : public test_machine::SuiteMachineTest {
 protected:
  // The hook holds a reference to a test's local, so it must not outlive that test.
  void TearDown() override { pc::set_interrupt_hook({}); }
};

TEST_F(VgaHelpers, SetDacColorWritesLowBytesUnmasked) {
  Renderer::SetDacColor(300, 64, 0x101, 255);
  const auto dac = pc::dac();
  // Index 300 wraps to 44 and 0x101 to 1, while 64 is kept, not cut to six bits.
  EXPECT_EQ(dac[44 * 3 + 0], 64);
  EXPECT_EQ(dac[44 * 3 + 1], 1);
  EXPECT_EQ(dac[44 * 3 + 2], 255);
}

TEST_F(VgaHelpers, ModeSetsAreOneBiosCallEach) {
  std::vector<std::pair<int, std::uint16_t>> calls;
  pc::set_interrupt_hook([&](int number, pc::REGS& regs, pc::SREGS&) {
    calls.emplace_back(number, regs.x.ax);
    // False still lets the mode change, as the video_mode checks need.
    return false;
  });
  Renderer::EnterMode13();
  EXPECT_EQ(pc::video_mode(), 0x13);
  EXPECT_EQ(pc::dac(), pc::default_vga_palette());
  Renderer::LeaveMode13();
  EXPECT_EQ(pc::video_mode(), 0x03);
  const std::vector<std::pair<int, std::uint16_t>> expected = {{0x10, 0x0013}, {0x10, 0x0003}};
  EXPECT_EQ(calls, expected);
}

}  // namespace
