// The machine's tasks run while a program waits: on the virtual clock at their own moments, the
// tasks that follow time first and alone; on the real clock as time passes; and a switch-off
// from another thread ends every wait.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/one_process.h"
#include "pc/shared.h"
#include "pc/time.h"
#include "program_files.h"

namespace {

namespace op = pc::one_process;
constexpr std::int64_t kMs = 1'000'000;

std::vector<std::string> g_log;

void note(const std::string& who) {
  g_log.push_back(who + " " + std::to_string(pc::machine_ns() / kMs));
}

// Runs every `period` of machine time, optionally announcing a change each time.
class PeriodicTask final : public op::Task {
 public:
  PeriodicTask(std::string name, std::int64_t period, bool drives, bool announces = false)
      : name_(std::move(name)),
        period_(period),
        drives_(drives),
        announces_(announces),
        next_(period) {}
  std::int64_t due_ns() const override { return next_; }
  bool drives() const override { return drives_; }
  void run() override {
    note(name_);
    next_ += period_;
    ++runs;
    if (announces_) pc::announce_change();
  }
  int runs = 0;

 private:
  std::string name_;
  std::int64_t period_;
  bool drives_, announces_;
  std::int64_t next_;
};

int g_wait_ms = 0;
int waiter_main(int argc, char** argv) {
  pc::boot(argc, argv, {});
  pc::delay(static_cast<std::uint16_t>(g_wait_ms));
  note("program");
  return 0;
}

bool g_task_flag = false;
int idler_main(int argc, char** argv) {
  pc::boot(argc, argv, {});
  pc::idle_until([] { return g_task_flag; });
  note("program");
  return 0;
}

class OneProcessScheduler : public one_process_test::WithProgramFiles {
 protected:
  void SetUp() override {
    WithProgramFiles::SetUp();
    g_log.clear();
    g_task_flag = false;
    make_files({"waiter.exe", "idler.exe"});
    op::register_program("waiter.exe", waiter_main);
    op::register_program("idler.exe", idler_main);
  }
  void TearDown() override {
    op::destroy_machine();
    WithProgramFiles::TearDown();
  }
  void start(bool virtual_clock) {
    op::create_machine({.headless = true, .virtual_clock = virtual_clock}, "host");
  }
};

TEST_F(OneProcessScheduler, VirtualTimeVisitsEveryDeadlineAndFollowersGoFirst) {
  start(true);
  PeriodicTask stream("stream", 10 * kMs, true);
  PeriodicTask retrace("retrace", 14 * kMs, false);
  op::add_task(stream);
  op::add_task(retrace);
  g_wait_ms = 70;
  EXPECT_EQ(op::run_program("waiter.exe"), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"stream 10", "retrace 14", "stream 20", "retrace 28",
                                             "stream 30", "stream 40", "retrace 42", "stream 50",
                                             "retrace 56", "stream 60", "retrace 70", "stream 70",
                                             "program 70"}));
}

TEST_F(OneProcessScheduler, AnnouncedChangeEndsAWaitAtTheTasksMoment) {
  start(true);
  struct Flagger final : op::Task {
    std::int64_t due_ns() const override { return g_task_flag ? op::kNever : 25 * kMs; }
    void run() override {
      g_task_flag = true;
      pc::announce_change();
    }
  } flagger;
  op::add_task(flagger);
  EXPECT_EQ(op::run_program("idler.exe"), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"program 25"}));
}

TEST_F(OneProcessScheduler, FollowersAloneDoNotMoveVirtualTime) {
  start(true);
  PeriodicTask retrace("retrace", 14 * kMs, false);
  op::add_task(retrace);
  // Nothing that drives time has a deadline: a wait for a change looks again after a while of
  // wall time, at the same machine time, and the follower never runs.
  pc::idle();
  pc::idle();
  EXPECT_EQ(pc::machine_ns(), 0);
  EXPECT_EQ(retrace.runs, 0);
}

TEST_F(OneProcessScheduler, RealTimeRunsTasksAsItPasses) {
  start(false);
  PeriodicTask stream("stream", 10 * kMs, true);
  op::add_task(stream);
  g_wait_ms = 35;
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(op::run_program("waiter.exe"), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(35));
  // At least the three periods of the wait (the machine's clock began a moment before it).
  EXPECT_GE(stream.runs, 3);
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log.back().rfind("program ", 0), 0u);
}

TEST_F(OneProcessScheduler, SwitchOffFromAnotherThreadEndsTheProgram) {
  start(false);
  g_wait_ms = 60000;
  std::thread outside([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pc::switch_off();
  });
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(op::run_program("waiter.exe"), 130);
  outside.join();
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
  EXPECT_TRUE(g_log.empty());
}

}  // namespace
