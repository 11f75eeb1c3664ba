// The native sleeper: a futex on a word that wake_machine bumps, so a wake-up from another thread
// or a signal handler ends the sleep at once. The browser's host brings its own.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "machine/clock.h"
#include "one_process/scheduler.h"
#include "pc/one_process.h"

namespace pc {

namespace {

class FutexSleeper final : public one_process::Sleeper {
 public:
  void sleep_until(std::int64_t wall) override {
    const std::uint32_t seen = bell_.load();
    const std::int64_t left = wall - detail::wall_ns();
    if (left <= 0) return;
    timespec ts{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&bell_), FUTEX_WAIT_PRIVATE, seen, &ts,
            nullptr, 0);
  }
  void wake() override {
    bell_.fetch_add(1);
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&bell_), FUTEX_WAKE_PRIVATE, 0x7fffffff,
            nullptr, nullptr, 0);
  }

 private:
  std::atomic<std::uint32_t> bell_{0};
};
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

}  // namespace

one_process::Sleeper& detail::default_sleeper() {
  static FutexSleeper sleeper;
  return sleeper;
}

}  // namespace pc
