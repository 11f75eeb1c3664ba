#include "machine/pid_lock.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "machine/clock.h"

namespace pc::detail {

void lock_as_this_process(std::atomic<std::uint32_t>& lock) {
  const auto me = static_cast<std::uint32_t>(getpid());
  std::uint32_t holder = 0;
  while (!lock.compare_exchange_weak(holder, me)) {
    if (holder != 0 && kill(static_cast<pid_t>(holder), 0) != 0 && errno == ESRCH &&
        lock.compare_exchange_strong(holder, me)) {
      return;
    }
    // The holder is running (it holds the lock only for a moment): this wait is no wait on the
    // machine clock, only for the holder's unlock.
    if (holder != 0) futex_wait(lock, holder, 1'000'000);
    holder = 0;
  }
}

void unlock(std::atomic<std::uint32_t>& lock) {
  lock.store(0);
  futex_wake_all(lock);
}

}  // namespace pc::detail
