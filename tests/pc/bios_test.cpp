/*
 * Drives the emulated BIOS and its neighbours through the calls a DOS program would make, loading
 * register structs, raising an interrupt and checking the registers, video memory or DAC
 * afterwards. The same struct often serves as input and output, so a reply overwrites the request
 * and has to be reloaded before the next call. The later tests install a multiplex answer, an
 * interrupt hook and a far routine, which stay in force until they are removed, and check which
 * calls reach them.
 */
#include <gtest/gtest.h>

#include "machine_test.h"
#include "pc/pc.h"

namespace {

class Bios : public test_machine::MachineTest {
 protected:
  static void set_mode(std::uint8_t al) {
    pc::REGS r{};
    r.h.ah = 0x00;
    r.h.al = al;
    pc::int86(0x10, &r, &r);
  }
  // The DAC is a flat table of 256 entries, three bytes each in red, green, blue order, with
  // levels from 0 to 63.
  static std::array<std::uint8_t, 3> entry(int i) {
    const auto d = pc::dac();
    return {d[i * 3], d[i * 3 + 1], d[i * 3 + 2]};
  }
};

using Triple = std::array<std::uint8_t, 3>;

TEST_F(Bios, Mode13hClearsTheWindowAndLoadsTheDefaultPalette) {
  // Filling the full 64 KB first makes the clearing visible, including the bytes past the 64000
  // that mode 13h displays.
  pc::block_fill(pc::kVideoMemory, 9, 0x10000);
  set_mode(0x13);
  EXPECT_EQ(pc::video_mode(), 0x13);
  for (std::uint32_t i = 0; i < 0x10000; ++i) ASSERT_EQ(pc::kVideoMemory[i], 0) << i;

  const std::pair<int, Triple> expected[] = {
      {0, {0, 0, 0}},    {1, {0, 0, 42}},    {6, {42, 21, 0}},   {15, {63, 63, 63}},
      {16, {0, 0, 0}},   {31, {63, 63, 63}}, {32, {0, 0, 63}},   {33, {16, 0, 63}},
      {36, {63, 0, 63}}, {40, {63, 0, 0}},   {44, {63, 63, 0}},  {48, {0, 63, 0}},
      {52, {0, 63, 63}}, {55, {0, 16, 63}},  {56, {31, 31, 63}}, {247, {11, 12, 16}},
      {248, {0, 0, 0}},  {255, {0, 0, 0}}};
  for (const auto& [i, rgb] : expected) EXPECT_EQ(entry(i), rgb) << "entry " << i;
}

TEST_F(Bios, ModeSetWithBit7KeepsVideoMemory) {
  pc::kVideoMemory[100] = 5;
  // 0x93 is mode 0x13 with bit 7 set. The bit only suppresses the clearing, so the mode reads back
  // without it.
  set_mode(0x93);
  EXPECT_EQ(pc::kVideoMemory[100], 5);
  EXPECT_EQ(pc::video_mode(), 0x13);
}

TEST_F(Bios, ReadModeReportsTheModeAndColumns) {
  pc::REGS r{};
  r.h.ah = 0x0F;
  pc::int86(0x10, &r, &r);
  EXPECT_EQ(r.h.al, 0x03);
  EXPECT_EQ(r.h.ah, 80);
  set_mode(0x13);
  // AH has to be set again because the previous reply left the column count, 80, in it.
  r.h.ah = 0x0F;
  pc::int86(0x10, &r, &r);
  EXPECT_EQ(r.h.al, 0x13);
  EXPECT_EQ(r.h.ah, 40);
}

TEST_F(Bios, DacBlockLoadReadsTheTableAtEsDx) {
  pc::LocalBytes table(6);
  const std::uint8_t values[] = {1, 2, 3, 60, 61, 62};
  for (int i = 0; i < 6; ++i) table[i] = values[i];
  pc::REGS r{};
  pc::SREGS s{};
  // AX=1012h loads CX entries starting at entry BX from the table at ES:DX. Two entries from 254
  // end exactly at the last one, 255.
  r.x.ax = 0x1012;
  r.x.bx = 254;
  r.x.cx = 2;
  s.es = table.far().seg;
  r.x.dx = table.far().off;
  pc::int86x(0x10, &r, &r, &s);
  EXPECT_EQ(entry(254), (Triple{1, 2, 3}));
  EXPECT_EQ(entry(255), (Triple{60, 61, 62}));
}

TEST_F(Bios, MultiplexIsAnsweredOnlyForTheRegisteredRegisters) {
  pc::install_multiplex_answer({.match_ax = 0x5654,
                                .match_bx = 0x5472,
                                .match_cx = 0x6163,
                                .reply_ax = 0,
                                .reply_bx = 0x3F17,
                                .reply_cx = 0x1343,
                                .es_di = {pc::kResidentSegment, 0x20}});
  pc::REGS r{};
  pc::SREGS s{};
  r.x.ax = 0x5654;
  r.x.bx = 0x5472;
  r.x.cx = 0x6163;
  pc::int86x(0x2F, &r, &r, &s);
  EXPECT_EQ(r.x.ax, 0);
  EXPECT_EQ(r.x.bx, 0x3F17);
  EXPECT_EQ(r.x.cx, 0x1343);
  EXPECT_EQ(s.es, pc::kResidentSegment);
  EXPECT_EQ(r.x.di, 0x20);

  pc::REGS other{};
  other.x.ax = 0x5654;
  other.x.bx = 0x5472;
  // Only CX differs from the registered request, which shows that AX and BX alone do not make a
  // match.
  other.x.cx = 0x1111;
  pc::SREGS s2{};
  pc::int86x(0x2F, &other, &other, &s2);
  EXPECT_EQ(other.x.ax, 0x5654) << "no resident program answers other calls";

  pc::remove_multiplex_answer();
  pc::int86x(0x2F, &r, &r, &s);
  EXPECT_EQ(r.x.ax, 0);  // what it was: nothing answered
}

TEST_F(Bios, InterruptHookSeesCallsFirst) {
  int calls = 0;
  // Returning true ends the call with the hook's registers, while false passes it on to the BIOS.
  // The count comes before the test of the number, so both calls below are counted.
  pc::set_interrupt_hook([&](int number, pc::REGS& r, pc::SREGS&) {
    ++calls;
    if (number != 0x2F) return false;
    r.x.ax = 0x1234;
    return true;
  });
  pc::REGS r{};
  pc::int86(0x2F, &r, &r);
  EXPECT_EQ(r.x.ax, 0x1234);
  r.h.ah = 0x0F;
  pc::int86(0x10, &r, &r);
  EXPECT_EQ(r.h.al, 0x03);
  EXPECT_EQ(calls, 2);
  // The hook refers to the local `calls`, so it must be gone before this test returns.
  pc::set_interrupt_hook({});
}

TEST_F(Bios, FarCallReachesTheInstalledRoutineOnly) {
  std::vector<std::uint16_t> words;
  const pc::FarPtr entry{pc::kResidentSegment, 0x40};
  pc::install_far_routine(entry, [&](std::uint16_t w) { words.push_back(w); });
  pc::far_call(entry, 3);
  // Two bytes past the installed entry, so the word 4 is dropped. The call after the removal is
  // dropped too, leaving 3 and 0.
  pc::far_call(pc::FarPtr{pc::kResidentSegment, 0x42}, 4);
  pc::far_call(entry, 0);
  pc::remove_far_routine();
  pc::far_call(entry, 2);
  EXPECT_EQ(words, (std::vector<std::uint16_t>{3, 0}));
}

}  // namespace
