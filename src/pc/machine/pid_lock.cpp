#include "machine/pid_lock.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "pc/shared.h"

namespace pc::detail {

void lock_as_this_process(std::atomic<std::uint32_t>& lock) {
  const auto me = static_cast<std::uint32_t>(getpid());
  std::uint32_t holder = 0;
  while (!lock.compare_exchange_weak(holder, me)) {
    if (holder != 0 && kill(static_cast<pid_t>(holder), 0) != 0 && errno == ESRCH &&
        lock.compare_exchange_strong(holder, me)) {
      return;
    }
    holder = 0;
    idle();
  }
}

void unlock(std::atomic<std::uint32_t>& lock) {
  lock.store(0);
}

}  // namespace pc::detail
