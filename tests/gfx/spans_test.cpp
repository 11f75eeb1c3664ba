/*
 * Checks the routines that write horizontal spans, clear a screen and copy one, on video memory
 * and on far buffers. Bytes puts source data into far memory, Read fetches a stretch to compare,
 * and CountNot covers a whole region to show that nothing else was touched. Pixel (x, y) lies at
 * offset 320 * y + x, plus the target's own offset where a buffer is given.
 */
#include <vector>

#include "gfx/mcganew.h"
#include "machine_test.h"

namespace {

using SpanTest = test_machine::MachineTest;

// The VGA graphics window: 65536 bytes, of which mode 13h displays the first 64000.
constexpr pc::FarPtr kScreen{0xA000, 0};

pc::FarPtr Bytes(const std::vector<std::uint8_t>& values) {
  const pc::FarPtr p = pc::farmalloc(static_cast<std::uint32_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) p[static_cast<std::uint32_t>(i)] = values[i];
  return p;
}

std::vector<std::uint8_t> Read(pc::FarPtr p, std::uint32_t from, std::uint32_t count) {
  std::vector<std::uint8_t> v;
  for (std::uint32_t i = 0; i < count; ++i) v.push_back(p[from + i]);
  return v;
}

// How many of `count` bytes from `from` differ from `value`.
int CountNot(pc::FarPtr p, std::uint32_t from, std::uint32_t count, std::uint8_t value) {
  int n = 0;
  for (std::uint32_t i = 0; i < count; ++i) n += p[from + i] != value;
  return n;
}

TEST_F(SpanTest, ColourSpanRunsOnIntoTheNextRow) {
  // Four pixels fill columns 316 to 319 of row 10 and the other four land in columns 0 to 3 of row
  // 11. The read below starts one byte early and ends one byte late to catch a span that is too
  // long.
  MCGANEW::putcolorline256(316, 10, 5, 8);
  EXPECT_EQ(Read(kScreen, 320 * 10 + 315, 10),
            (std::vector<std::uint8_t>{0, 5, 5, 5, 5, 5, 5, 5, 5, 0}));
  EXPECT_EQ(CountNot(kScreen, 0, 65536, 0), 8);
}

TEST_F(SpanTest, CopiedSpansLandAtRowOffsetInTheirTarget) {
  const pc::FarPtr data = Bytes({1, 2, 3});
  const pc::FarPtr buffer = pc::farmalloc(64000);
  pc::block_fill(buffer, 0, 64000);
  MCGANEW::puthorline256(10, 2, data, 3);
  MCGANEW::puthorlineptr256(10, 2, data, 3, buffer + 5);  // added to the buffer's offset
  // Row 199 starts at 63680, so this span ends exactly on the buffer's last byte, 63999.
  MCGANEW::putcolorlineptr256(0, 199, 9, 320, buffer);
  EXPECT_EQ(Read(kScreen, 650, 3), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(Read(buffer, 655, 3), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(CountNot(buffer, 63680, 320, 9), 0);
  EXPECT_EQ(CountNot(buffer, 0, 64000, 0), 3 + 320);
}

// The offset wraps inside the target's segment: a span past its end comes back at its start.
TEST_F(SpanTest, SpanPastTheSegmentEndWrapsToItsStart) {
  const pc::FarPtr data = Bytes({1, 2, 3, 4});
  // Two bytes before the segment's end: 1 and 2 go to FFFEh and FFFFh, 3 and 4 to offsets 0 and 1.
  const pc::FarPtr end_of_segment{0x3000, 0xFFFE};
  MCGANEW::puthorlineptr256(0, 0, data, 4, end_of_segment);
  MCGANEW::putcolorline256(-1, 0, 7, 2);  // offset FFFFh, then 0
  EXPECT_EQ(Read(pc::FarPtr{0x3000, 0}, 0xFFFE, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(kScreen[0xFFFF], 7);
  EXPECT_EQ(kScreen[0], 7);
}

TEST_F(SpanTest, MaskedSpanFillsOnlyColourZero) {
  // Offset 321 is the middle pixel of the span. It keeps its 7, while the 9 before it goes onto
  // colour 0.
  kScreen[321] = 7;
  MCGANEW::puthorlinemask256(0, 1, Bytes({9, 9, 0}), 3);
  EXPECT_EQ(Read(kScreen, 320, 3), (std::vector<std::uint8_t>{9, 7, 0}));
}

TEST_F(SpanTest, LengthZeroWritesNothing) {
  // No source byte is 0, so a stray write would show against the zeroed targets.
  const pc::FarPtr data = Bytes({1, 2, 3});
  const pc::FarPtr buffer = pc::farmalloc(64000);
  pc::block_fill(buffer, 0, 64000);
  MCGANEW::puthorline256(5, 5, data, 0);
  MCGANEW::puthorlineptr256(5, 5, data, 0, buffer);
  MCGANEW::putcolorline256(5, 5, 4, 0);
  MCGANEW::putcolorlineptr256(5, 5, 4, 0, buffer);
  MCGANEW::puthorlinemask256(5, 5, data, 0);
  EXPECT_EQ(CountNot(kScreen, 0, 65536, 0), 0);
  EXPECT_EQ(CountNot(buffer, 0, 64000, 0), 0);
}

TEST_F(SpanTest, ClearGraphClearsTheWholeWindow) {
  // All 65536 bytes are filled, because cleargraph256 must also clear the 1536 past the displayed
  // 64000.
  pc::block_fill(kScreen, 0xAA, 65536);
  MCGANEW::cleargraph256();
  EXPECT_EQ(CountNot(kScreen, 0, 65536, 0), 0);
}

// The buffer's 64000 bytes and nothing beyond; the copy leaves the undisplayed bytes alone.
TEST_F(SpanTest, ClearAndCopyScreenTouchExactly64000Bytes) {
  // The buffer is 1536 bytes longer than a screen; that tail must keep its 55h.
  const pc::FarPtr buffer = pc::farmalloc(65536);
  pc::block_fill(buffer, 0x55, 65536);
  MCGANEW::cleargraphptr256(buffer);
  EXPECT_EQ(CountNot(buffer, 0, 64000, 0), 0);
  EXPECT_EQ(CountNot(buffer, 64000, 1536, 0x55), 0);

  pc::block_fill(kScreen, 0xAA, 65536);
  // 251 does not divide the row length, so a copy shifted by a row would not match: offset 320
  // holds 69, not 0.
  for (std::uint32_t i = 0; i < 64000; ++i) buffer[i] = static_cast<std::uint8_t>(i % 251);
  MCGANEW::CopyScreen(buffer);
  for (std::uint32_t i = 0; i < 64000; ++i) ASSERT_EQ(kScreen[i], i % 251) << i;
  EXPECT_EQ(CountNot(kScreen, 64000, 1536, 0xAA), 0);
}

}  // namespace
