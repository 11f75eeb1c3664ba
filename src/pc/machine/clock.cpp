// The machine clock, sleeping, and giving the CPU back while a program waits.
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "machine/clock.h"

#include "machine/machine_object.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/shared.h"
#include "pc/time.h"

namespace pc {
namespace detail {

std::int64_t wall_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Sleeps below this are spun with yields: the kernel's timer slack would overshoot them.
constexpr std::int64_t kSpinBelowNs = 60'000;

void sleep_wall_ns(std::int64_t ns) {
  if (ns <= 0) return;
  const std::int64_t until = wall_ns() + ns;
  if (ns > kSpinBelowNs) {
    const std::int64_t coarse = ns - kSpinBelowNs / 2;
    timespec ts{static_cast<time_t>(coarse / 1'000'000'000),
                static_cast<long>(coarse % 1'000'000'000)};
    while (nanosleep(&ts, &ts) != 0) {
    }
  }
  while (wall_ns() < until) sched_yield();
}

void futex_wait(std::atomic<std::uint32_t>& word, std::uint32_t expected, std::int64_t timeout_ns) {
  timespec ts{static_cast<time_t>(timeout_ns / 1'000'000'000),
              static_cast<long>(timeout_ns % 1'000'000'000)};
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT, expected, &ts, nullptr,
          0);
}

void futex_wake_all(std::atomic<std::uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE, 0x7fffffff, nullptr,
          nullptr, 0);
}

namespace {

class RunningClock final : public MachineClock {
 public:
  std::int64_t ns() const override {
    const SharedMachine& s = shared();
    return static_cast<std::int64_t>(static_cast<double>(wall_ns() - s.clock_origin_ns) * s.speed);
  }
  double speed() const override { return shared().speed; }
  bool sleep_until_unless_off(std::int64_t virtual_ns) const override {
    const SharedMachine& s = shared();
    const std::int64_t wall_target =
        s.clock_origin_ns + static_cast<std::int64_t>(std::ceil(virtual_ns / s.speed));
    // Sleep in slices, so a switch-off is noticed even during a long wait.
    for (;;) {
      if (switched_off()) return false;
      const std::int64_t left = wall_target - wall_ns();
      if (left <= 0) return true;
      sleep_wall_ns(std::min<std::int64_t>(left, 20'000'000));
    }
  }
};

// No machine: time stands at 0, and every wait is over.
class StoppedClock final : public MachineClock {
 public:
  std::int64_t ns() const override { return 0; }
  double speed() const override { return 1.0; }
  bool sleep_until_unless_off(std::int64_t) const override { return true; }
};

}  // namespace

const MachineClock& running_clock() {
  static const RunningClock clock;
  return clock;
}
const MachineClock& stopped_clock() {
  static const StoppedClock clock;
  return clock;
}

bool sleep_until_machine_ns_unless_off(std::int64_t virtual_ns) {
  return machine().clock->sleep_until_unless_off(virtual_ns);
}

}  // namespace detail

using namespace detail;

double machine_speed() {
  return machine().clock->speed();
}

std::int64_t machine_ns() {
  return machine().clock->ns();
}

void sleep_until_machine_ns(std::int64_t virtual_ns) {
  // A program whose machine is switched off leaves at once.
  if (!sleep_until_machine_ns_unless_off(virtual_ns)) dos::exit_program(130);
}

void delay(std::uint16_t ms) {
  sleep_until_machine_ns(machine_ns() + static_cast<std::int64_t>(ms) * 1'000'000);
}

// Half a millisecond: a waiting loop that calls this on every pass costs about 2000 wake-ups a
// second and still sees a change within a millisecond.
void idle() {
  if (switched_off()) dos::exit_program(130);
  sleep_wall_ns(500'000);
}

}  // namespace pc
