#include <vector>

#include "gfx/mcganew.h"
#include "machine_test.h"
#include "pc/console.h"
#include "pc/display.h"
#include "pc/regs.h"

namespace {

using VideoModeTest = test_machine::MachineTest;

// The AH of every video BIOS call, in order, while `body` runs.
template <class Body>
std::vector<int> VideoBiosCalls(Body body) {
  std::vector<int> calls;
  pc::set_interrupt_hook([&](int number, pc::REGS& regs, pc::SREGS&) {
    if (number == 0x10) calls.push_back(regs.h.ah == 0 ? 0x100 | regs.h.al : regs.h.ah);
    return false;
  });
  body();
  pc::set_interrupt_hook({});
  return calls;
}

TEST_F(VideoModeTest, StartSetsMode13hAndClearsTheScreen) {
  static_assert(MCGANEW::VGAptr == pc::FarPtr{0xA000, 0});
  pc::block_fill(MCGANEW::VGAptr, 0x5A, 65535);
  EXPECT_EQ(VideoBiosCalls([] { MCGANEW::start_MCGA(); }), std::vector<int>{0x113});
  EXPECT_EQ(pc::video_mode(), 0x13);
  for (std::uint32_t off = 0; off < 64000; off += 997) ASSERT_EQ(MCGANEW::VGAptr[off], 0) << off;
}

// The text mode is set only when the display is not in it already; the mode is read before
// and after, and the console's attribute goes back to normal.
TEST_F(VideoModeTest, FinishSetsTextModeOnlyWhenNeeded) {
  MCGANEW::start_MCGA();
  pc::console::set_attribute(15);
  EXPECT_EQ(VideoBiosCalls([] { MCGANEW::finish_MCGA(); }), (std::vector<int>{0x0F, 0x103, 0x0F}));
  EXPECT_EQ(pc::video_mode(), 0x03);
  EXPECT_EQ(pc::console::attribute(), pc::console::kNormalAttribute);
  EXPECT_EQ(VideoBiosCalls([] { MCGANEW::finish_MCGA(); }), (std::vector<int>{0x0F, 0x0F}));
  EXPECT_EQ(pc::video_mode(), 0x03);
}

}  // namespace
