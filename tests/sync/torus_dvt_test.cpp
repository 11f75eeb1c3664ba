// The torus programs' port of the client against a fake resident player.
#include "fake_player.h"

namespace sync_test {
namespace {

using TorusPort = PlayerSyncTest;

TEST_F(TorusPort, DetectAsksEveryTimeAndKeepsThePointersOfTheLastSuccess) {
  answer(Reply::kPlayer);
  ASSERT_TRUE(TorusDVT::DVT_Detect());
  EXPECT_TRUE(TorusDVT::DVTFound);
  EXPECT_EQ(TorusDVT::DVTInfo, kRecordAt);
  EXPECT_EQ(TorusDVT::DVTAppIdFound, kIdentifierAt);
  EXPECT_EQ(TorusDVT::DVTEntry, kEntryAt);
  answer(Reply::kWrongCX);
  EXPECT_FALSE(TorusDVT::DVT_Detect());
  answer(Reply::kNone);
  EXPECT_FALSE(TorusDVT::DVT_Detect());
  EXPECT_EQ(interrupts_2f, 3);
  EXPECT_FALSE(TorusDVT::DVTFound);
  EXPECT_EQ(TorusDVT::DVTInfo, kRecordAt);
  EXPECT_EQ(TorusDVT::DVTEntry, kEntryAt);
}

TEST_F(TorusPort, WithoutAPlayerEveryOperationIsNeutral) {
  answer(Reply::kNone);
  ASSERT_FALSE(TorusDVT::DVT_Detect());
  record()->seq = 3;
  record()->pos = 4;
  pc::shared_store32(&record()->tickCounter, 99);
  std::uint8_t seq = 9, pos = 9;
  TorusDVT::DVT_GetSongPos(seq, pos);
  EXPECT_EQ(seq, 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(TorusDVT::DVT_GetTickCounter(), 0u);
  TorusDVT::DVT_Command0();
  TorusDVT::DVT_Command2();
  TorusDVT::DVT_WaitForStart();
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(ticks(), 99u);
}

TEST_F(TorusPort, GetSongPosFillsSeqFirstThenPos) {
  answer(Reply::kPlayer);
  ASSERT_TRUE(TorusDVT::DVT_Detect());
  record()->seq = 13;  // offset 430
  record()->pos = 42;  // offset 429
  std::uint8_t seq = 0, pos = 0;
  TorusDVT::DVT_GetSongPos(seq, pos);
  EXPECT_EQ(seq, 13);
  EXPECT_EQ(pos, 42);
  // One variable for both outputs ends with pos: the second output is written last.
  std::uint8_t both = 0;
  TorusDVT::DVT_GetSongPos(both, both);
  EXPECT_EQ(both, 42);
}

TEST_F(TorusPort, CommandsGoThroughTheCopiedEntryPoint) {
  answer(Reply::kPlayer);
  ASSERT_TRUE(TorusDVT::DVT_Detect());
  record()->entryPoint = {0x0900, pc::kResidentSegment};  // the copy taken at the check counts
  TorusDVT::DVT_Command0();
  TorusDVT::DVT_Command2();
  EXPECT_EQ(commands, (std::vector<std::uint16_t>{0, 2}));
  pc::shared_store32(&record()->tickCounter, 0xCAFEF00D);
  EXPECT_EQ(TorusDVT::DVT_GetTickCounter(), 0xCAFEF00Du);
}

TEST_F(TorusPort, WaitForStartSendsThreeOnceThenPollsAndLeavesTheCounterAtZero) {
  answer(Reply::kPlayer);
  ASSERT_TRUE(TorusDVT::DVT_Detect());
  on_command = [](std::uint16_t c) {
    // A counter already past 25 at command 3 must not end the wait: it is cleared first.
    if (c == 3) pc::shared_store32(&record()->tickCounter, 1000);
    if (c == 2) pc::shared_fetch_add32(&record()->tickCounter, 1);
  };
  TorusDVT::DVT_WaitForStart();
  // One tick per poll, the poll before each comparison: 25 polls reach 25.
  std::vector<std::uint16_t> expected(26, 2);
  expected[0] = 3;
  EXPECT_EQ(commands, expected);
  EXPECT_EQ(ticks(), 0u);
}

}  // namespace
}  // namespace sync_test
