#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "fake_resident_player.h"
#include "machine_test.h"
#include "pc/shared.h"
#include "seq/rundale.h"
#include "sync/cdvt.h"

namespace {

using namespace std::chrono_literals;

class WaitForSeqTest : public test_machine::MachineTest {
 protected:
  void SetUp() override {
    test_machine::MachineTest::SetUp();
    record_ = fake_player::Install([](std::uint16_t) {});
    ASSERT_EQ(CDVT::DVT_Init(), 1);
  }
  void TearDown() override {
    pc::remove_far_routine();
    test_machine::MachineTest::TearDown();
  }
  TDVTInfo* record_ = nullptr;
};

// Starts WaitForSeq(threshold) on a thread of its own; the test only ever waits for it with a
// bound. A wait still running when the test is done is released by a seq that ends every wait;
// one that ends not even then makes the test program stop with a failure rather than hang.
class WaitInBackground {
 public:
  WaitInBackground(TDVTInfo* record, std::uint8_t threshold)
      : record_(record),
        wait_(std::async(std::launch::async, [threshold] { Rundale::WaitForSeq(threshold); })) {}
  ~WaitInBackground() {
    if (Ended(0ms)) return;
    pc::shared_store8(&record_->seq, 255);
    if (Ended(10s)) return;
    std::fputs("WaitForSeq did not return even at seq 255; stopping the test program\n", stderr);
    std::_Exit(1);
  }
  WaitInBackground(const WaitInBackground&) = delete;
  WaitInBackground& operator=(const WaitInBackground&) = delete;

  bool Ended(std::chrono::milliseconds within) {
    return wait_.wait_for(within) == std::future_status::ready;
  }

 private:
  TDVTInfo* record_;
  std::future<void> wait_;
};

// Each picture stays up while seq is below its threshold and goes once it reaches it or passes
// it; seq is compared unsigned.
TEST_F(WaitForSeqTest, HeldBelowTheThresholdReleasedAtOrAbove) {
  const struct {
    std::uint8_t threshold, held, released;
  } cases[] = {{4, 3, 4}, {11, 10, 11}, {25, 24, 25}, {4, 3, 5}, {25, 0, 255}};
  for (const auto& c : cases) {
    pc::shared_store8(&record_->seq, c.held);
    WaitInBackground wait(record_, c.threshold);
    EXPECT_FALSE(wait.Ended(50ms))
        << "threshold " << int{c.threshold} << " left at seq " << int{c.held};
    pc::shared_store8(&record_->seq, c.released);
    EXPECT_TRUE(wait.Ended(10s)) << "threshold " << int{c.threshold} << " held at seq "
                                 << int{c.released};
  }
}

TEST_F(WaitForSeqTest, AlreadyAtTheThresholdEndsAtOnce) {
  pc::shared_store8(&record_->seq, 11);
  for (const std::uint8_t threshold : {11, 4, 0}) {
    WaitInBackground wait(record_, threshold);
    EXPECT_TRUE(wait.Ended(10s)) << "threshold " << int{threshold} << " held at seq 11";
  }
}

}  // namespace
