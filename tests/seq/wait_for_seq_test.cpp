#include <chrono>
#include <future>

#include "fake_resident_player.h"
#include "machine_fixture.h"
#include "pc/shared.h"
#include "seq/rundale.h"
#include "sync/cdvt.h"

namespace {

using namespace std::chrono_literals;

class WaitForSeqTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    record_ = fake_player::Install([](std::uint16_t) {});
    ASSERT_EQ(CDVT::DVT_Init(), 1);
  }
  void TearDown() override {
    pc::remove_far_routine();
    MachineTest::TearDown();
  }
  TDVTInfo* record_ = nullptr;
};

// Each picture stays up while seq is below its threshold and goes once it reaches it or passes
// it; seq is compared unsigned.
TEST_F(WaitForSeqTest, HeldBelowTheThresholdReleasedAtOrAbove) {
  const struct {
    std::uint8_t threshold, held, released;
  } cases[] = {{4, 3, 4}, {11, 10, 11}, {25, 24, 25}, {4, 3, 5}, {25, 0, 255}};
  for (const auto& c : cases) {
    pc::shared_store8(&record_->seq, c.held);
    auto wait = std::async(std::launch::async, [&] { WaitForSeq(c.threshold); });
    EXPECT_EQ(wait.wait_for(50ms), std::future_status::timeout)
        << "threshold " << int{c.threshold} << " left at seq " << int{c.held};
    pc::shared_store8(&record_->seq, c.released);
    EXPECT_EQ(wait.wait_for(10s), std::future_status::ready)
        << "threshold " << int{c.threshold} << " held at seq " << int{c.released};
  }
}

TEST_F(WaitForSeqTest, AlreadyAtTheThresholdEndsAtOnce) {
  pc::shared_store8(&record_->seq, 11);
  WaitForSeq(11);
  WaitForSeq(4);
}

}  // namespace
