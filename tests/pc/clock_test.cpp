// The machine clock's modes: the virtual clock's jump rule, time on the virtual clock, pausing
// it, and conversions at any speed.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "machine/clock.h"
#include "machine/time_jump.h"
#include "machine_test.h"
#include "pc/owner.h"
#include "pc/pc.h"
#include "pc/testing.h"

namespace {

using pc::detail::kNoDeadline;
using pc::detail::Seat;
using pc::detail::SeatView;

struct JumpCase {
  const char* what;
  std::int64_t now;
  std::vector<SeatView> seats;
  std::int64_t next;
};

TEST(VirtualClock, JumpsToTheEarliestMomentAWaitingThreadCanGoOn) {
  constexpr SeatView kFree{Seat::Free, 5, true};
  const JumpCase cases[] = {
      {"one computes: time stands", 100, {{Seat::Running, kNoDeadline}, {Seat::Waiting, 300}}, 100},
      {"the earliest deadline", 100, {{Seat::Waiting, 300}, {Seat::Waiting, 200}, kFree}, 200},
      {"waits for events only: time stands",
       100,
       {{Seat::Waiting, kNoDeadline}, {Seat::Waiting, kNoDeadline}},
       100},
      {"the host's retrace alone does not move time",
       100,
       {{Seat::Waiting, kNoDeadline}, {Seat::Waiting, 150, false}},
       100},
      {"but time stops at it on its way",
       100,
       {{Seat::Waiting, 400}, {Seat::Waiting, 150, false}},
       150},
      {"an event wait beside a deadline",
       100,
       {{Seat::Waiting, kNoDeadline}, {Seat::Waiting, 250}},
       250},
      {"a deadline already passed", 100, {{Seat::Waiting, 40}}, 100},
      {"no seats", 100, {kFree}, 100},
  };
  for (const JumpCase& c : cases) {
    EXPECT_EQ(pc::detail::next_virtual_time(c.now, c.seats), c.next) << c.what;
  }
}

class VirtualMachine : public test_machine::MachineTest {
 protected:
  VirtualMachine() : MachineTest({.virtual_clock = true}) {}
};

// A thread of the machine, seated from the moment it is started, as the player's stream is.
template <class Fn>
std::thread seated_thread(Fn fn) {
  const int seat = pc::detail::reserve_seat();
  return std::thread([seat, fn] {
    pc::detail::adopt_seat(seat, getpid());
    fn();
    pc::detail::leave_seat();
  });
}

// Delays end exactly at their machine time, in the order of their ends, and no wall time
// counts: a thread that computes holds time still.
TEST_F(VirtualMachine, DelaysEndExactlyWhereTheyWould) {
  std::atomic<std::int64_t> short_end{-1}, long_end{-1};
  std::thread a = seated_thread([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // computing: time stands
    pc::delay(30);
    short_end = pc::machine_ns();
  });
  std::thread b = seated_thread([&] {
    pc::delay(50);
    pc::delay(5);
    long_end = pc::machine_ns();
  });
  a.join();
  b.join();
  EXPECT_EQ(short_end.load(), 30'000'000);
  EXPECT_EQ(long_end.load(), 55'000'000);
  const std::int64_t before = pc::machine_ns();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(pc::machine_ns(), before) << "wall time does not move the virtual clock";
}

TEST_F(VirtualMachine, NothingAdvancesWhilePaused) {
  pc::delay(10);
  pc::pause_machine();
  std::atomic<std::int64_t> end{-1};
  std::thread t([&] {
    pc::delay(20);
    end = pc::machine_ns();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(pc::machine_ns(), 10'000'000);
  EXPECT_EQ(end.load(), -1);
  pc::resume_machine();
  t.join();
  EXPECT_EQ(end.load(), 30'000'000);
}

// A delay running across a pause ends exactly at its machine time: the pause neither counts nor
// starts it afresh.
TEST_F(VirtualMachine, ADelayAcrossAPauseEndsAtItsMachineTime) {
  // This thread is seated too, so time stays at 30 ms while it pauses the clock.
  pc::detail::adopt_seat(pc::detail::reserve_seat(), getpid());
  std::atomic<std::int64_t> end{-1};
  std::thread t = seated_thread([&] {
    pc::delay(100);
    end = pc::machine_ns();
  });
  pc::delay(30);
  pc::pause_machine();
  pc::detail::leave_seat();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(pc::machine_ns(), 30'000'000);
  EXPECT_EQ(end.load(), -1) << "the delay ended during the pause";
  pc::resume_machine();
  t.join();
  EXPECT_EQ(end.load(), 100'000'000);
}

// An idle loop wakes at an announced change, at the same machine time.
TEST_F(VirtualMachine, AnAnnouncedChangeWakesAWaitingLoopAtThatTime) {
  std::atomic<int> flag{0};
  std::atomic<std::int64_t> seen_at{-1};
  std::thread waiter([&] {
    while (flag.load() == 0) pc::idle();
    seen_at = pc::machine_ns();
  });
  pc::delay(7);
  flag = 1;
  pc::announce_change();
  waiter.join();
  EXPECT_EQ(seen_at.load(), 7'000'000);
}

// Conversions between wall and machine time stay inside 0 .. 2^62 at any factor (the test build
// runs under UBSan, which would report an overflowing conversion).
TEST(MachineClock, ConversionsHoldAtAnySpeed) {
  const double speeds[] = {1e-300,
                           1e-9,
                           0.05,
                           1,
                           20,
                           1e5,
                           1e12,
                           1e300,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  const std::int64_t spans[] = {0, 1, 14'268'000, 1'000'000'000'000, pc::detail::kLongestNs};
  for (double speed : speeds) {
    for (std::int64_t ns : spans) {
      const std::int64_t up = pc::detail::scale_ns(ns, speed);
      const std::int64_t down = pc::detail::unscale_ns(ns, speed);
      EXPECT_GE(up, 0) << speed << " " << ns;
      EXPECT_LE(up, pc::detail::kLongestNs) << speed << " " << ns;
      EXPECT_GE(down, 0) << speed << " " << ns;
      EXPECT_LE(down, pc::detail::kLongestNs) << speed << " " << ns;
    }
  }
  EXPECT_EQ(pc::detail::scale_ns(1000, 20), 20000);
  EXPECT_EQ(pc::detail::unscale_ns(1001, 20), 51);
}

TEST(MachineClock, AHugeSpeedSaturatesTheClockInsteadOfOverflowing) {
  pc::test::start_machine({.headless = true, .speed = 1e300});
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(pc::machine_ns(), pc::detail::kLongestNs);
  pc::test::start_machine({.headless = true, .speed = 1e12});
  pc::delay(1000);  // ends at once
  pc::test::stop_machine();
}

}  // namespace
