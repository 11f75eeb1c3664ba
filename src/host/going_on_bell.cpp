#include "going_on_bell.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "machine/clock.h"
#include "machine/machine_object.h"

namespace host {

namespace {
// The thread looks at its stop flag at least this often (wall time) even if nobody rings.
constexpr std::int64_t kLookAtStopNs = 10'000'000'000;
}  // namespace

GoingOnBell::GoingOnBell() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  // The count is taken here, not on the thread: a ring before the thread runs is still a ring.
  const std::uint32_t seen = pc::detail::shared().bell.load();
  if (fd_ >= 0) thread_ = std::thread([this, seen] { run(seen); });
}

GoingOnBell::~GoingOnBell() {
  if (!thread_.joinable()) return;
  stopping_.store(true);
  pc::detail::shared().bell.fetch_add(1);
  pc::detail::futex_wake_all(pc::detail::shared().bell);
  thread_.join();
  close(fd_);
}

void GoingOnBell::drain() {
  std::uint64_t rings = 0;
  if (fd_ >= 0) (void)!read(fd_, &rings, sizeof rings);
}

void GoingOnBell::run(std::uint32_t seen) {
  // A ring while this thread is not asleep on the word is still seen: the word has moved past
  // `seen`, so the next wait returns at once.
  std::atomic<std::uint32_t>& bell = pc::detail::shared().bell;
  while (!stopping_.load()) {
    pc::detail::futex_wait(bell, seen, kLookAtStopNs);
    const std::uint32_t now = bell.load();
    if (now == seen) continue;
    seen = now;
    const std::uint64_t one = 1;
    (void)!write(fd_, &one, sizeof one);
  }
}

}  // namespace host
