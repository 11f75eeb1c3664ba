// The show sequencer's client against a fake resident player.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <set>
#include <thread>
#include <vector>

#include "fake_player.h"
#include "write_order.h"

namespace sync_test {
namespace {

struct CheckCase {
  const char* name;
  Reply reply;
  bool null_record;  // the player stores a null record pointer before its identifier
  int init_result;
  bool id_known;
  bool record_known;
};

class CdvtInstallCheck : public PlayerSyncTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CdvtInstallCheck, ReplyDecidesWhetherThePlayerIsKnown) {
  const CheckCase& c = GetParam();
  answer(c.reply);
  if (c.null_record) {
    for (int i = 0; i < 4; ++i) (kIdentifierAt - 4)[i] = 0;
  }
  EXPECT_EQ(CDVT::DVT_Init(), c.init_result);
  EXPECT_EQ(interrupts_2f, 1);
  EXPECT_EQ(last_in.x.ax, 0x5654);
  EXPECT_EQ(last_in.x.bx, 0x5472);
  EXPECT_EQ(last_in.x.cx, 0x6163);
  EXPECT_EQ(last_in.x.di, 0);
  EXPECT_EQ(last_es, 0);
  EXPECT_EQ(CDVT::DVTAppIdFound, c.id_known ? kIdentifierAt : pc::FarPtr{});
  EXPECT_EQ(CDVT::DVTInfo, c.record_known ? kRecordAt : pc::FarPtr{});
  // Without a known record the client behaves as without a player.
  record()->soundVolume = 7;
  EXPECT_EQ(CDVT::DVT_GetSoundVolume(), c.record_known ? 7 : 255);
  CDVT::DVT_CallPlayer(3);
  EXPECT_EQ(commands.size(), c.record_known ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CdvtInstallCheck,
    ::testing::Values(CheckCase{"Match", Reply::kPlayer, false, 1, true, true},
                      CheckCase{"WrongCX", Reply::kWrongCX, false, 0, false, false},
                      CheckCase{"NoReply", Reply::kNone, false, 0, false, false},
                      CheckCase{"NullRecordPointer", Reply::kPlayer, true, 1, true, false}),
    [](const auto& info) { return info.param.name; });

using Cdvt = PlayerSyncTest;

TEST_F(Cdvt, SecondInitAsksNoMore) {
  answer(Reply::kPlayer);
  ASSERT_EQ(CDVT::DVT_Init(), 1);
  EXPECT_EQ(CDVT::DVT_Init(), 1);
  EXPECT_EQ(interrupts_2f, 1);
}

TEST_F(Cdvt, RecordPointerReadFromBeforeTheIdentifierWithinItsSegment) {
  // An identifier at offset 2: the pointer sits at offsets FFFE..0001 of the same segment.
  const pc::FarPtr id{pc::kResidentSegment, 0x0002};
  pc::install_multiplex_answer(
      {kDvtCheckAX, kDvtCheckBX, kDvtCheckCX, kDvtReplyAX, kDvtReplyBX, kDvtReplyCX, id});
  const pc::FarPtr before = id - 4;
  before[0] = 0x34;
  before[1] = 0x12;
  before[2] = 0x78;
  before[3] = 0x56;
  ASSERT_EQ(CDVT::DVT_Init(), 1);
  EXPECT_EQ(CDVT::DVTInfo, (pc::FarPtr{0x5678, 0x1234}));
}

TEST_F(Cdvt, CallPlayerSendsCommandsUpToThreeThroughTheCurrentEntryPoint) {
  answer(Reply::kPlayer);
  ASSERT_EQ(CDVT::DVT_Init(), 1);
  for (std::uint16_t c : {3, 0, 2, 1, 4, 5, 0xFFFF}) CDVT::DVT_CallPlayer(c);
  EXPECT_EQ(commands, (std::vector<std::uint16_t>{3, 0, 2, 1}));
  // The entry point is read afresh: moved to an address without a routine, calls go nowhere.
  record()->entryPoint = {0x0900, pc::kResidentSegment};
  CDVT::DVT_CallPlayer(3);
  EXPECT_EQ(commands.size(), 4u);
}

TEST_F(Cdvt, WithoutAPlayerEveryOperationIsNeutral) {
  answer(Reply::kNone);
  ASSERT_EQ(CDVT::DVT_Init(), 0);
  record()->soundVolume = 7;
  record()->semaphores[3] = 1;
  pc::shared_store32(&record()->tickCounter, 99);
  EXPECT_EQ(CDVT::DVT_GetSoundVolume(), 255);
  EXPECT_EQ(CDVT::DVT_GetSemaphore(3), 0);
  EXPECT_EQ(CDVT::DVT_GetTickCounter(), 0u);
  CDVT::DVT_WaitForStart();
  CDVT::DVT_MiddleSync(1, 2, 3);
  CDVT::DVT_CallPlayer(3);
  CDVT::DVT_JumpPos(4, 5);
  CDVT::DVT_SetSemaphore(9, 1);
  CDVT::DVT_SetSoundVolume(1);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(record()->jumpNewPos, 0);
  EXPECT_EQ(record()->semaphores[9], 0);
  EXPECT_EQ(record()->soundVolume, 7);
  EXPECT_EQ(ticks(), 99u);
}

TEST_F(Cdvt, FieldsAreTheRecordsOwn) {
  answer(Reply::kPlayer);
  ASSERT_EQ(CDVT::DVT_Init(), 1);
  pc::shared_store32(&record()->tickCounter, 0x12345678);
  EXPECT_EQ(CDVT::DVT_GetTickCounter(), 0x12345678u);
  CDVT::DVT_SetSoundVolume(42);
  EXPECT_EQ(record()->soundVolume, 42);
  EXPECT_EQ(CDVT::DVT_GetSoundVolume(), 42);
  CDVT::DVT_SetSemaphore(200, 5);
  EXPECT_EQ(record()->semaphores[200], 5);
  EXPECT_EQ(CDVT::DVT_GetSemaphore(200), 5);
}

// A jump request writes its target first and the flag last, so that a player that sees the
// flag never takes an old target; it writes nothing else of the record.
TEST_F(Cdvt, JumpPosWritesTheTargetBeforeTheFlag) {
  if (!kCanTraceWrites) GTEST_SKIP() << "writes are traced on x86-64 Linux only";
  answer(Reply::kPlayer);
  ASSERT_EQ(CDVT::DVT_Init(), 1);
  const std::vector<std::ptrdiff_t> written =
      WriteOrder(record(), sizeof(TDVTInfo), [] { CDVT::DVT_JumpPos(11, 32); });
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(
      std::set<std::ptrdiff_t>(written.begin(), written.end() - 1),
      (std::set<std::ptrdiff_t>{offsetof(TDVTInfo, jumpPosSeq), offsetof(TDVTInfo, jumpPosNote)}));
  EXPECT_EQ(written.back(), static_cast<std::ptrdiff_t>(offsetof(TDVTInfo, jumpNewPos)));
  EXPECT_EQ(record()->jumpPosSeq, 11);
  EXPECT_EQ(record()->jumpPosNote, 32);
  EXPECT_EQ(record()->jumpNewPos, 1);
}

// One tick per poll: the counter is compared before each poll, so 0..24 each take a poll and
// 25 ends the wait; any other threshold gives another count.
TEST_F(Cdvt, WaitForStartPollsUntilTwentyFiveTicksThenClears) {
  answer(Reply::kPlayer);
  ASSERT_EQ(CDVT::DVT_Init(), 1);
  pc::shared_store32(&record()->tickCounter, 1000);  // cleared before the wait counts
  on_command = [](std::uint16_t c) {
    if (c == 2) pc::shared_fetch_add32(&record()->tickCounter, 1);
  };
  CDVT::DVT_WaitForStart();
  EXPECT_EQ(commands, (std::vector<std::uint16_t>(25, 2)));
  EXPECT_EQ(ticks(), 0u);
}

// Sets a semaphore from another thread after a while, as the player does when a row is heard.
class LateSemaphore {
 public:
  explicit LateSemaphore(std::uint8_t n)
      : thread_([n] {
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          pc::shared_store8(&PlayerSyncTest::record()->semaphores[n], 1);
        }) {}
  ~LateSemaphore() { thread_.join(); }

 private:
  std::thread thread_;
};

TEST_F(Cdvt, MiddleSyncWithNoSyncPointReturnsAtOnceAndWritesNothing) {
  answer(Reply::kPlayer);
  ASSERT_EQ(CDVT::DVT_Init(), 1);
  CDVT::DVT_MiddleSync(255, 4, 5);
  EXPECT_EQ(record()->jumpNewPos, 0);
  EXPECT_EQ(record()->jumpPosSeq, 0);
}

TEST_F(Cdvt, MiddleSyncJumpsWhenItsSemaphoreIsClearAndWaitsForTheNextOne) {
  answer(Reply::kPlayer);
  ASSERT_EQ(CDVT::DVT_Init(), 1);
  {
    LateSemaphore late(8);
    CDVT::DVT_MiddleSync(7, 4, 16);
    EXPECT_EQ(pc::shared_load8(&record()->semaphores[8]), 1);
  }
  EXPECT_EQ(record()->jumpPosSeq, 4);
  EXPECT_EQ(record()->jumpPosNote, 16);
  EXPECT_EQ(record()->jumpNewPos, 1);
}

TEST_F(Cdvt, MiddleSyncWithItsSemaphoreSetOnlyWaits) {
  answer(Reply::kPlayer);
  ASSERT_EQ(CDVT::DVT_Init(), 1);
  record()->semaphores[7] = 1;
  {
    LateSemaphore late(8);
    CDVT::DVT_MiddleSync(7, 4, 16);
    EXPECT_EQ(pc::shared_load8(&record()->semaphores[8]), 1);
  }
  EXPECT_EQ(record()->jumpNewPos, 0);
  // Both set: back at once.
  CDVT::DVT_MiddleSync(7, 4, 16);
  EXPECT_EQ(record()->jumpNewPos, 0);
}

}  // namespace
}  // namespace sync_test
