// The machine clock, sleeping, and giving the CPU back while a program waits.
//
// Virtual mode keeps one seat per thread of the machine (programs, the player's stream, the host
// loop) in the machine object, with the count of Running seats, all changed only under one lock.
// A thread that waits marks its seat Waiting and takes itself off the count; the one whose step
// brings the count to 0 moves time (time_jump.h) and marks Running every seat whose deadline has
// come, before it lets go of the lock. An event does the same for every seat waiting on the
// change word: `announce_change` bumps the word and marks those seats Running under the lock,
// while the announcer itself still counts as Running. So a woken thread is counted from the
// moment it is woken, not from the moment it gets the CPU, and time cannot run past it: the
// count only reaches 0 when every thread that could still act has said it waits.
#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "machine/clock.h"

#include "machine/byte_watch.h"
#include "machine/machine_object.h"
#include "machine/stillness.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/owner.h"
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
  timeout_ns = std::max<std::int64_t>(timeout_ns, 0);
  timespec ts{static_cast<time_t>(timeout_ns / 1'000'000'000),
              static_cast<long>(timeout_ns % 1'000'000'000)};
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT, expected, &ts, nullptr,
          0);
}

void futex_wake_all(std::atomic<std::uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE, 0x7fffffff, nullptr,
          nullptr, 0);
}

std::int64_t scale_ns(std::int64_t ns, double factor) {
  const double v = static_cast<double>(ns) * factor;
  if (!(v > 0)) return 0;  // also NaN
  if (v >= static_cast<double>(kLongestNs)) return kLongestNs;
  return static_cast<std::int64_t>(v);
}

std::int64_t unscale_ns(std::int64_t ns, double factor) {
  const double v = std::ceil(static_cast<double>(ns) / factor);
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(kLongestNs)) return kLongestNs;
  return static_cast<std::int64_t>(v);
}

namespace {

// On the virtual clock a wait looks again after this much wall time: for a switch-off (which
// also wakes it), and the host to reap its children. On the real clock a wait no longer than
// this sleeps it in one piece (a frame's wait for the retrace).
constexpr std::int64_t kSliceNs = 20'000'000;
// A longer one sleeps on its futex (a pause or a switch-off ends it) until this much before its
// deadline, and the rest precisely (the futex's timer slack would overshoot it).
constexpr std::int64_t kPreciseNs = 2'000'000;
// A wait for a change with no deadline looks again after this much wall time while the machine
// runs: for a key typed on the terminal, which no one announces.
constexpr std::int64_t kLookAgainNs = 40'000'000;

ClockState& state() {
  return shared().clock;
}

std::atomic<std::uint32_t>& futex_word(std::atomic<Seat>& seat) {
  static_assert(sizeof(std::atomic<Seat>) == sizeof(std::atomic<std::uint32_t>));
  return reinterpret_cast<std::atomic<std::uint32_t>&>(seat);
}

// ---- Real mode ----

std::int64_t real_elapsed_wall() {
  const ClockState& c = state();
  for (;;) {
    const std::uint32_t before = c.seq.load();
    if (before & 1u) {
      sched_yield();
      continue;
    }
    const std::int64_t origin = c.origin_ns.load();
    const std::int64_t paused_at = c.paused_at_ns.load();
    if (c.seq.load() != before) continue;
    return (paused_at != 0 ? paused_at : wall_ns()) - origin;
  }
}

std::int64_t real_ns() {
  return scale_ns(real_elapsed_wall(), shared().speed);
}

// Each wait sleeps on what ends it: the change word (bumped by every event, a pause, a resume
// and a switch-off) or the epoch (bumped by a pause, a resume and a switch-off), until its
// deadline; a paused clock has none. A parent that died sends the signal that interrupts it.
WaitEnd real_wait(const Wait& w) {
  ClockState& c = state();
  for (;;) {
    if (switched_off()) return WaitEnd::Off;
    const std::uint32_t epoch = c.epoch.load();
    if (w.on_change && c.change.load() != w.seen) return WaitEnd::Changed;
    std::int64_t left = kNoDeadline;
    const bool paused = c.paused.load() != 0;
    if (w.until != kNoDeadline && !paused) {
      const std::int64_t now = real_ns();
      if (now >= w.until) return WaitEnd::Reached;
      left = unscale_ns(w.until - now, shared().speed);
    }
    if (w.on_change && w.until == kNoDeadline) {
      // While paused no program reads the terminal: then only a change ends the wait.
      futex_wait(c.change, w.seen, paused ? kLongestNs : kLookAgainNs);
      if (!paused && c.change.load() == w.seen) return WaitEnd::TimedOut;
    } else if (w.on_change) {
      futex_wait(c.change, w.seen, std::min(left, kLongestNs));
    } else if (left > kSliceNs) {
      futex_wait(c.epoch, epoch, left == kNoDeadline ? kLongestNs : left - kPreciseNs);
    } else {
      sleep_wall_ns(left);
    }
  }
}

// ---- Virtual mode ----

thread_local int t_seat = -1;

// The lock over the seats, held for a few hundred instructions at most. A holder that was
// killed inside it is found dead and the lock taken over.
class SeatLock {
 public:
  SeatLock() {
    const auto me = static_cast<std::uint32_t>(gettid());
    std::atomic<std::uint32_t>& lock = state().lock;
    for (int tries = 0;; ++tries) {
      std::uint32_t holder = 0;
      if (lock.compare_exchange_weak(holder, me)) return;
      if (holder != 0 && tries > 1000 && kill(static_cast<pid_t>(holder), 0) != 0 &&
          errno == ESRCH && lock.compare_exchange_strong(holder, me)) {
        return;
      }
      sched_yield();
    }
  }
  ~SeatLock() { state().lock.store(0); }
  SeatLock(const SeatLock&) = delete;
  SeatLock& operator=(const SeatLock&) = delete;
};

// Under the lock.
void mark_running(ClockSeat& seat) {
  if (seat.state.load() != Seat::Waiting) return;
  state().running.fetch_add(1);
  seat.state.store(Seat::Running);
  futex_wake_all(futex_word(seat.state));
}

// Under the lock, when no seat is Running: moves time to the earliest moment a seat can go on
// and marks every seat due then Running.
void move_time() {
  ClockState& c = state();
  if (c.paused.load() != 0 || c.running.load() != 0) return;
  SeatView views[kMaxSeats];
  for (int i = 0; i < kMaxSeats; ++i) {
    const ClockSeat& s = c.seats[i];
    views[i] = {s.state.load(), s.until.load(), s.drives.load() != 0};
  }
  const std::int64_t now = next_virtual_time(c.virtual_ns.load(), views);
  c.virtual_ns.store(now);
  // The host's retrace goes on alone: a program due at the same moment (one waiting for the
  // display to come back on, at the frame's start) runs once the host waits again, so the
  // frame the host takes never depends on which of them the host's CPUs run first.
  bool host_due = false;
  for (int i = 0; i < kMaxSeats; ++i) {
    if (views[i].state == Seat::Waiting && views[i].until <= now && !views[i].drives) {
      mark_running(c.seats[i]);
      host_due = true;
    }
  }
  if (host_due) return;
  for (int i = 0; i < kMaxSeats; ++i) {
    if (views[i].state == Seat::Waiting && views[i].until <= now) mark_running(c.seats[i]);
  }
}

// Under the lock: a Running seat stops counting (it waits or leaves).
void stop_counting() {
  if (state().running.fetch_sub(1) == 1) move_time();
}

int claim_free_seat(pid_t pid) {
  ClockState& c = state();
  for (int i = 0; i < kMaxSeats; ++i) {
    ClockSeat& s = c.seats[i];
    if (s.state.load() != Seat::Free) continue;
    s.pid.store(pid);
    s.until.store(kNoDeadline);
    s.state.store(Seat::Running);
    c.running.fetch_add(1);
    return i;
  }
  return -1;  // more threads than seats: this one waits without taking part
}

void wake_self(int seat) {
  SeatLock lock;
  mark_running(state().seats[seat]);
}

WaitEnd virtual_wait(const Wait& w) {
  ClockState& c = state();
  // A thread without a seat (a test's) takes one for the wait.
  struct Borrowed {
    bool borrowed = false;
    ~Borrowed() {
      if (borrowed) leave_seat();
    }
  } borrowed;
  if (t_seat < 0) {
    SeatLock lock;
    t_seat = claim_free_seat(getpid());
    borrowed.borrowed = t_seat >= 0;
  }
  if (t_seat < 0) return real_wait(w);
  ClockSeat& seat = c.seats[t_seat];
  for (;;) {
    {
      SeatLock lock;
      if (switched_off()) return WaitEnd::Off;
      if (w.until <= c.virtual_ns.load()) return WaitEnd::Reached;
      if (w.on_change && c.change.load() != w.seen) return WaitEnd::Changed;
      seat.until.store(w.until);
      seat.on_change.store(w.on_change ? 1 : 0);
      seat.drives.store(w.drives ? 1 : 0);
      seat.state.store(Seat::Waiting);
      stop_counting();
    }
    for (;;) {
      futex_wait(futex_word(seat.state), static_cast<std::uint32_t>(Seat::Waiting), kSliceNs);
      if (seat.state.load() == Seat::Running) break;
      if (switched_off()) {
        wake_self(t_seat);
        return WaitEnd::Off;
      }
      // A wait for a change looks again now and then (a key on the terminal is announced by no
      // one), and so does the host (to reap its children): both go on at the time it is now.
      if ((w.on_change && w.until == kNoDeadline) || !w.drives) {
        wake_self(t_seat);
        // Time may have come to the deadline while the seat was being woken: the host must
        // not take its frame for one that passed unseen.
        return w.until <= c.virtual_ns.load() ? WaitEnd::Reached : WaitEnd::TimedOut;
      }
    }
    // Running again; woken for nothing (a switch-off's wake-up of all): wait again.
  }
}

class RunningClock final : public MachineClock {
 public:
  std::int64_t ns() const override {
    return virtual_time() ? state().virtual_ns.load() : real_ns();
  }
  double speed() const override { return virtual_time() ? 1.0 : shared().speed; }
  WaitEnd wait(const Wait& w) const override {
    return virtual_time() ? virtual_wait(w) : real_wait(w);
  }
};

// No machine: time stands at 0, and every wait is over (a wait for a change after a moment).
class StoppedClock final : public MachineClock {
 public:
  std::int64_t ns() const override { return 0; }
  double speed() const override { return 1.0; }
  WaitEnd wait(const Wait& w) const override {
    if (w.on_change && w.until == kNoDeadline) sleep_wall_ns(500'000);
    return WaitEnd::Reached;
  }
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
  return machine().clock->wait({.until = virtual_ns}) != WaitEnd::Off;
}

bool virtual_time() {
  return state().virtual_time.load() != 0;
}

std::uint32_t change_seen() {
  return state().change.load();
}

void wake_every_wait() {
  ClockState& c = state();
  c.change.fetch_add(1);
  c.epoch.fetch_add(1);
  futex_wake_all(c.change);
  futex_wake_all(c.epoch);
  for (ClockSeat& s : c.seats) futex_wake_all(futex_word(s.state));
  wake_all_byte_watches();
  note_going_on();  // a host asleep until a program goes on wakes too
}

void take_seat(pid_t pid) {
  if (!virtual_time() || t_seat >= 0) return;
  if (const char* text = std::getenv(kClockSeatVariable)) {
    char* end = nullptr;
    const long i = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && i >= 0 && i < kMaxSeats) {
      SeatLock lock;
      ClockSeat& s = state().seats[i];
      const pid_t owner = s.pid.load();
      if (s.state.load() != Seat::Free && (owner == -1 || owner == pid)) {
        s.pid.store(pid);
        t_seat = static_cast<int>(i);
        return;
      }
    }
  }
  SeatLock lock;
  t_seat = claim_free_seat(pid);
}

int reserve_seat() {
  if (!virtual_time()) return -1;
  SeatLock lock;
  return claim_free_seat(-1);
}

void adopt_seat(int seat, pid_t pid) {
  if (seat < 0 || seat >= kMaxSeats || !virtual_time()) return;
  SeatLock lock;
  state().seats[seat].pid.store(pid);
  t_seat = seat;
}

namespace {
// Under the lock.
void free_seat(ClockSeat& s) {
  const Seat was = s.state.load();
  if (was == Seat::Free) return;
  s.state.store(Seat::Free);
  s.pid.store(0);
  if (was == Seat::Running) stop_counting();
}
}  // namespace

void name_seat(int seat, pid_t pid) {
  if (seat < 0 || seat >= kMaxSeats || !virtual_time()) return;
  SeatLock lock;
  state().seats[seat].pid.store(pid);
}

void release_seat(int seat) {
  if (seat < 0 || seat >= kMaxSeats || !virtual_time()) return;
  SeatLock lock;
  free_seat(state().seats[seat]);
}

void leave_seat() {
  if (t_seat < 0 || !virtual_time()) return;
  SeatLock lock;
  free_seat(state().seats[t_seat]);
  t_seat = -1;
}

void forget_seats_of(pid_t pid) {
  if (!virtual_time() || pid <= 0) return;
  SeatLock lock;
  for (ClockSeat& s : state().seats) {
    if (s.pid.load() == pid) free_seat(s);
  }
}

void begin_waiting_for_child() {
  if (t_seat < 0 || !virtual_time()) return;
  SeatLock lock;
  ClockSeat& seat = state().seats[t_seat];
  seat.until.store(kNoDeadline);
  seat.on_change.store(0);
  seat.drives.store(1);
  seat.state.store(Seat::Waiting);
  stop_counting();
}

void end_waiting_for_child() {
  if (t_seat < 0 || !virtual_time()) return;
  wake_self(t_seat);
}

WaitEnd wait_behind_others(std::uint32_t seen) {
  ClockState& c = state();
  if (t_seat < 0 || !virtual_time()) return switched_off() ? WaitEnd::Off : WaitEnd::Reached;
  ClockSeat& seat = c.seats[t_seat];
  {
    SeatLock lock;
    if (switched_off()) return WaitEnd::Off;
    if (c.change.load() != seen) return WaitEnd::Changed;
    // Due now: once no seat runs, time stays where it is and this seat goes on.
    seat.until.store(c.virtual_ns.load());
    seat.on_change.store(1);
    seat.drives.store(1);
    seat.state.store(Seat::Waiting);
    stop_counting();
  }
  while (seat.state.load() != Seat::Running) {
    futex_wait(futex_word(seat.state), static_cast<std::uint32_t>(Seat::Waiting), kSliceNs);
    if (switched_off()) {
      wake_self(t_seat);
      return WaitEnd::Off;
    }
  }
  // Running again: every other seat waits, or a change came first (the others may still run).
  return c.change.load() != seen ? WaitEnd::Changed : WaitEnd::Reached;
}

}  // namespace detail

// Pausing: the clock stands still (on the real clock from the moment of the pause, its origin
// moved on by the pause's length at the resume), and every wait looks again.
void pause_machine() {
  detail::ClockState& c = detail::state();
  if (detail::virtual_time()) {
    detail::SeatLock lock;
    c.paused.store(1);
  } else if (c.paused.load() == 0) {
    c.seq.fetch_add(1);
    c.paused_at_ns.store(std::max<std::int64_t>(detail::wall_ns(), 1));
    c.paused.store(1);
    c.seq.fetch_add(1);
  }
  c.epoch.fetch_add(1);
  detail::futex_wake_all(c.epoch);
  announce_change();
}

void resume_machine() {
  detail::ClockState& c = detail::state();
  if (detail::virtual_time()) {
    detail::SeatLock lock;
    c.paused.store(0);
    if (c.running.load() == 0) detail::move_time();
  } else if (c.paused.load() != 0) {
    c.seq.fetch_add(1);
    c.origin_ns.store(c.origin_ns.load() + (detail::wall_ns() - c.paused_at_ns.load()));
    c.paused_at_ns.store(0);
    c.paused.store(0);
    c.seq.fetch_add(1);
  }
  c.epoch.fetch_add(1);
  detail::futex_wake_all(c.epoch);
  announce_change();
}

bool machine_paused() {
  return detail::state().paused.load() != 0;
}

std::uint32_t machine_change() {
  return detail::change_seen();
}

using namespace detail;

double machine_speed() {
  return machine().clock->speed();
}

std::int64_t machine_ns() {
  return machine().clock->ns();
}

void sleep_until_machine_ns(std::int64_t virtual_ns) {
  bool on = false;
  {
    const StillWhileWaiting still;
    on = sleep_until_machine_ns_unless_off(virtual_ns);
  }
  // A program whose machine is switched off leaves at once.
  if (!on) dos::exit_program(130);
}

void delay(std::uint16_t ms) {
  sleep_until_machine_ns(machine_ns() + static_cast<std::int64_t>(ms) * 1'000'000);
}

namespace {
// One pass of a waiting loop: returns at once when the machine changed since the last pass of
// this thread returned, and otherwise sleeps until something changes (the player publishes a
// tick, a key, a switch-off), looking again now and then for a key on the terminal.
void idle_pass() {
  if (switched_off()) dos::exit_program(130);
  thread_local std::uint32_t seen = 0;
  thread_local bool looked = false;
  const std::uint32_t now = change_seen();
  if (!looked || now != seen) {
    looked = true;
    seen = now;
    return;
  }
  machine().clock->wait({.on_change = true, .seen = seen});
  seen = change_seen();
  if (switched_off()) dos::exit_program(130);
}
}  // namespace

void idle() {
  const StillWhileWaiting still;
  idle_pass();
}

void idle_until(const std::function<bool()>& done) {
  const StillWhileWaiting still;
  while (!done()) idle_pass();
}

// Bumps the change word and wakes every loop waiting on it; on the virtual clock every seat
// waiting for a change is running again from this moment, so time cannot move before it looked.
void announce_change() {
  detail::ClockState& c = detail::state();
  if (detail::virtual_time()) {
    detail::SeatLock lock;
    c.change.fetch_add(1);
    for (detail::ClockSeat& s : c.seats) {
      if (s.state.load() == detail::Seat::Waiting && s.on_change.load()) detail::mark_running(s);
    }
  } else {
    c.change.fetch_add(1);
  }
  detail::futex_wake_all(c.change);
  detail::wake_moved_byte_watches();
}

}  // namespace pc
