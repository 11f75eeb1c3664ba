// This process's PC state has one reset: a new test machine starts like a fresh program. And a
// process without a machine finds an open bus and a stopped clock, not a crash.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/testing.h"

namespace {

TEST(ProcessState, ANewMachineStartsLikeAFreshProgram) {
  pc::test::start_machine();
  pc::farmalloc(4096);
  pc::set_heap_size(65536);
  const pc::StaticBytes data(100);
  pc::Random(1000);
  pc::console::set_attribute(0x1E);
  pc::set_interrupt_hook([](int, pc::REGS&, pc::SREGS&) { return true; });
  pc::inp(pc::kInputStatusPort);

  pc::test::start_machine();
  EXPECT_EQ(pc::farmalloc(16), (pc::FarPtr{pc::kHeapSegment, 0})) << "heap";
  EXPECT_EQ(pc::heap_size(), (pc::kHeapEndSegment - pc::kHeapSegment) * 16u) << "heap size";
  EXPECT_EQ(pc::StaticBytes(16).far(), (pc::FarPtr{pc::kDataSegment, 0})) << "data segment";
  EXPECT_EQ(pc::random_state(), 0u) << "generator";
  EXPECT_EQ(pc::console::attribute(), pc::console::kNormalAttribute) << "text attribute";
  pc::REGS r{};
  r.h.ah = 0x0F;
  pc::int86(0x10, &r, &r);
  EXPECT_EQ(r.h.al, 0x03) << "the interrupt hook is gone: the BIOS answers";
  pc::test::stop_machine();
}

TEST(ProcessState, WithoutAMachineNothingAnswers) {
  pc::test::stop_machine();
  EXPECT_EQ(pc::inp(pc::kInputStatusPort), 0xFF);
  EXPECT_EQ(pc::inp(pc::kDacWriteIndexPort), 0xFF);
  pc::outp(pc::kDacWriteIndexPort, 5);
  pc::outp(pc::kDacDataPort, 63);
  EXPECT_EQ(pc::dac(), (std::array<std::uint8_t, 768>{}));
  EXPECT_EQ(pc::video_mode(), 0x03);
  pc::REGS r{};
  r.x.ax = 0x0013;
  pc::int86(0x10, &r, &r);
  EXPECT_EQ(pc::video_mode(), 0x03) << "no BIOS";
  EXPECT_EQ(pc::machine_ns(), 0);
  pc::delay(60000);  // over at once
  pc::far_call({pc::kResidentSegment, 0x40}, 1);
  EXPECT_FALSE(pc::switched_off());
}

}  // namespace
