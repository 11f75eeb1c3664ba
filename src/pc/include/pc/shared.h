// Access to fields that another process of the machine changes at any moment (the player's
// record, the machine clock, the keyboard). Each call is one atomic access, so a waiting loop
// that calls it on every pass always sees a fresh, never half-written value. (The compiler's
// atomic built-ins rather than std::atomic_ref: the browser build's C++ library has none.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

namespace pc {

inline std::uint8_t shared_load8(const void* p) {
  return __atomic_load_n(static_cast<const std::uint8_t*>(p), __ATOMIC_SEQ_CST);
}
inline void shared_store8(void* p, std::uint8_t v) {
  __atomic_store_n(static_cast<std::uint8_t*>(p), v, __ATOMIC_SEQ_CST);
}

// 32-bit fields are accessed atomically when they are 4-byte aligned (the stand-in player places
// its record so that `tickCounter` is). A misaligned field can only come from a bogus record
// pointer; it is then read and written plainly.
inline bool is_aligned32(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) % 4 == 0;
}

inline std::uint32_t shared_load32(const void* p) {
  if (is_aligned32(p)) {
    return __atomic_load_n(static_cast<const std::uint32_t*>(p), __ATOMIC_SEQ_CST);
  }
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void shared_store32(void* p, std::uint32_t v) {
  if (is_aligned32(p)) {
    __atomic_store_n(static_cast<std::uint32_t*>(p), v, __ATOMIC_SEQ_CST);
    return;
  }
  std::memcpy(p, &v, sizeof v);
}
inline std::uint32_t shared_fetch_add32(void* p, std::uint32_t v) {
  if (is_aligned32(p)) {
    return __atomic_fetch_add(static_cast<std::uint32_t*>(p), v, __ATOMIC_SEQ_CST);
  }
  const std::uint32_t old = shared_load32(p);
  shared_store32(p, old + v);
  return old;
}

// Gives the CPU back to the host until something in the machine changes. Called on every pass of
// a loop that waits for another process to change a shared field; the loop looks again within a
// millisecond of the change.
void idle();
// The whole waiting loop `while (!done()) idle();` as one wait: `done` only reads (the song's
// record, the keyboard), so the program writes nothing to the screen until it returns, and a
// host that has shown the screen meanwhile need not look at it again.
void idle_until(const std::function<bool()>& done);
// The same for a condition on `length` (at most 16) bytes at `bytes` of the shared memory (a
// field of the player's record) that only an announced change moves: the loop sleeps until those
// bytes move, not at every change of the machine, and still looks at once when they do.
void idle_until_moved(const void* bytes, std::size_t length, const std::function<bool()>& done);
// Tells every waiting loop of the machine that a shared field changed (the player after each
// tick it publishes).
void announce_change();

}  // namespace pc
