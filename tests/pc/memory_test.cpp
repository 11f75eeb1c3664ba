/*
 * Exercises the machine's memory from four sides: far pointer arithmetic, block moves, the far
 * heap and locals on the stack segment. Writes made through a segment and offset are read back
 * through the flat array from pc::memory_base(), or through a second far pointer, so both views
 * must agree on one address.
 */
#include <gtest/gtest.h>

#include "machine_test.h"
#include "pc/pc.h"

namespace {

using Memory = test_machine::MachineTest;

TEST_F(Memory, FarPointersFormLinearAddressesAndWrapInsideTheirSegment) {
  EXPECT_EQ((pc::FarPtr{0xFFFF, 0x0010}.linear()), 0x100000u);
  EXPECT_EQ((pc::FarPtr{0xA000, 0}.linear()), 0xA0000u);
  EXPECT_EQ((pc::FarPtr{0x1234, 0xFFFF} + 1), (pc::FarPtr{0x1234, 0}));
  EXPECT_EQ((pc::FarPtr{0x1234, 0} - 1), (pc::FarPtr{0x1234, 0xFFFF}));

  const pc::FarPtr p{0x3000, 0xFFFF};
  p[1] = 0x5A;  // offset 0 of the same segment, not the next paragraph
  EXPECT_EQ((pc::FarPtr{0x3000, 0}[0]), 0x5A);
  // 0x3000:0xFFFF is linear 0x3FFFF, so a carry into the segment would have put the byte here.
  EXPECT_EQ(pc::memory_base()[0x40000], 0);
  // The last byte of the real-mode space exists.
  pc::FarPtr{0xFFFF, 0xFFFF}[0] = 1;
  EXPECT_EQ(pc::memory_base()[0x10FFEF], 1);
}

TEST_F(Memory, BlockMovesWrapInsideTheirSegments) {
  // Two bytes below the segment's end: four bytes land on offsets 0xFFFE, 0xFFFF, 0 and 1, and
  // offset 2 stays untouched.
  const pc::FarPtr dst{0x4000, 0xFFFE};
  pc::block_fill(dst, 7, 4);
  EXPECT_EQ((pc::FarPtr{0x4000, 0xFFFE}[0]), 7);
  EXPECT_EQ((pc::FarPtr{0x4000, 0xFFFF}[0]), 7);
  EXPECT_EQ((pc::FarPtr{0x4000, 0}[0]), 7);
  EXPECT_EQ((pc::FarPtr{0x4000, 1}[0]), 7);
  EXPECT_EQ((pc::FarPtr{0x4000, 2}[0]), 0);

  pc::block_copy(pc::FarPtr{0x5000, 0x10}, dst, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ((pc::FarPtr{0x5000, 0x10}[i]), 7);
}

TEST_F(Memory, VideoMemoryIsSharedWithEveryProgramOfTheMachine) {
  pc::kVideoMemory[123] = 42;
  EXPECT_EQ(pc::memory_base()[0xA0000 + 123], 42);
}

TEST_F(Memory, HeapGivesSegmentAlignedBlocksAndRefusesWhatItCannotHold) {
  pc::set_heap_size(65536);
  const pc::FarPtr a = pc::farmalloc(64000);
  ASSERT_FALSE(a.is_null());
  EXPECT_EQ(a.off, 0);
  EXPECT_TRUE(pc::farmalloc(2000).is_null()) << "64000 + 2000 bytes exceed a 64 KiB heap";
  // Exactly what is left, 65536 - 64000, so the refused request must have taken nothing.
  const pc::FarPtr b = pc::farmalloc(1536);
  EXPECT_FALSE(b.is_null());
  pc::farfree(a);
  EXPECT_FALSE(pc::farmalloc(64000).is_null()) << "a freed block is reused";
}

TEST_F(Memory, LocalsAreReleasedInReverseOrder) {
  pc::FarPtr first;
  {
    pc::LocalBytes a(768);
    first = a.far();
    pc::LocalBytes b(16);
    EXPECT_EQ(b.far().seg, pc::kStackSegment);
    EXPECT_GT(b.far().off, a.far().off);
  }
  // Gets the first address again only if both earlier locals were given back.
  pc::LocalBytes again(768);
  EXPECT_EQ(again.far(), first);
}

TEST_F(Memory, LocalsThatFillTheStackSegmentLeaveNoRoomForMore) {
  pc::LocalBytes a(0x8000);
  pc::LocalBytes b(0x8000);
  EXPECT_DEATH({ pc::LocalBytes c(16); }, "stack segment is full");
}

}  // namespace
