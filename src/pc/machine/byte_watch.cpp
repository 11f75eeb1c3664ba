#include "machine/byte_watch.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/stillness.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/shared.h"

namespace pc {

namespace detail {
namespace {

// Only an announced change moves the bytes; this is a look now and then all the same, for a
// writer that did not announce.
constexpr std::int64_t kLookAnywayNs = 1'000'000'000;

bool in_shared_window(std::uint32_t linear, std::size_t length) {
  const auto inside = [&](std::uint32_t start, std::uint32_t bytes) {
    return linear >= start && linear + length <= start + bytes;
  };
  return inside(kVideoSegment * 16u, kVideoBytes) || inside(kResidentSegment * 16u, kResidentBytes);
}

// A free watch, or one whose owner has died; nullptr when all are taken.
ByteWatch* claim_watch() {
  const pid_t me = getpid();
  for (ByteWatch& w : shared().byte_watches) {
    pid_t owner = 0;
    if (w.owner.compare_exchange_strong(owner, me)) return &w;
  }
  for (ByteWatch& w : shared().byte_watches) {
    pid_t owner = w.owner.load();
    if (owner != me && kill(owner, 0) != 0 && errno == ESRCH &&
        w.owner.compare_exchange_strong(owner, me)) {
      return &w;
    }
  }
  return nullptr;
}

bool moved(const ByteWatch& w) {
  const std::uint32_t length = w.length.load();
  const std::uint8_t* bytes = memory_base() + w.linear.load();
  for (std::uint32_t i = 0; i < length && i < kByteWatchBytes; ++i) {
    if (shared_load8(bytes + i) != w.seen[i].load()) return true;
  }
  return false;
}

void ring(ByteWatch& w) {
  w.wake.fetch_add(1);
  futex_wake_all(w.wake);
}

}  // namespace

void wake_moved_byte_watches() {
  if (memory_base() == nullptr) return wake_all_byte_watches();
  for (ByteWatch& w : shared().byte_watches) {
    if (w.owner.load() != 0 && moved(w)) ring(w);
  }
}

void wake_all_byte_watches() {
  for (ByteWatch& w : shared().byte_watches) ring(w);
}

}  // namespace detail

using namespace detail;

void idle_until_moved(const void* bytes, std::size_t length, const std::function<bool()>& done) {
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  const std::uint8_t* base = memory_base();
  const bool watchable = !virtual_time() && base != nullptr && first >= base && length > 0 &&
                         length <= kByteWatchBytes &&
                         in_shared_window(static_cast<std::uint32_t>(first - base), length);
  ByteWatch* w = watchable ? claim_watch() : nullptr;
  // On the virtual clock every change is a step of time that the loop must take part in.
  if (w == nullptr) return idle_until(done);

  const StillWhileWaiting still;
  w->linear.store(static_cast<std::uint32_t>(first - base));
  w->length.store(static_cast<std::uint32_t>(length));
  for (;;) {
    // Seen first, the bytes second: a change after this is rung, and the sleep below returns.
    const std::uint32_t seen = w->wake.load();
    for (std::size_t i = 0; i < length; ++i) w->seen[i].store(shared_load8(first + i));
    if (done() || switched_off()) break;
    futex_wait(w->wake, seen, kLookAnywayNs);
  }
  w->owner.store(0);
  if (switched_off()) dos::exit_program(130);
}

}  // namespace pc
