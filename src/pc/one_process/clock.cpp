// The machine clock of a machine in one process: real time (the wall clock times the speed,
// standing still while paused) or virtual time, and the program's waits on it, which all go
// through the scheduler so that the machine's tasks run while a program waits.
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cmath>

#include "machine/byte_watch.h"
#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/stillness.h"
#include "one_process/idle_state.h"
#include "one_process/scheduler.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/one_process.h"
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

// A program's own sleep in wall time (the 3DAh poll's) is a wait on the machine: the tasks run
// meanwhile, as the other threads of the process backend would.
void sleep_wall_ns(std::int64_t ns) {
  if (ns <= 0) return;
  if (in_task() || !machine_up()) {
    sleep_wall_until(wall_ns() + ns);
    return;
  }
  const std::int64_t until = wall_ns() + ns;
  while (!switched_off() && wall_ns() < until) {
    run_due_tasks();
    sleep_wall_until(std::min(until, wall_ns() + 1'000'000));
  }
  run_due_tasks();
}

// No other process shares these words: a wait is a sleep, a wake-up is the sleeper's.
void futex_wait(std::atomic<std::uint32_t>& word, std::uint32_t expected, std::int64_t timeout_ns) {
  if (word.load() == expected) sleep_wall_until(wall_ns() + std::max<std::int64_t>(timeout_ns, 0));
}
void futex_wake_all(std::atomic<std::uint32_t>&) {
  one_process::wake_machine();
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

ClockState& state() {
  return shared().clock;
}

std::int64_t real_ns() {
  const ClockState& c = state();
  const std::int64_t paused_at = c.paused_at_ns.load();
  return scale_ns((paused_at != 0 ? paused_at : wall_ns()) - c.origin_ns.load(), shared().speed);
}

class RunningClock final : public MachineClock {
 public:
  std::int64_t ns() const override {
    return virtual_time() ? state().virtual_ns.load() : real_ns();
  }
  double speed() const override { return virtual_time() ? 1.0 : shared().speed; }
  WaitEnd wait(const Wait& w) const override { return scheduler_wait(w); }
};

class StoppedClock final : public MachineClock {
 public:
  std::int64_t ns() const override { return 0; }
  double speed() const override { return 1.0; }
  WaitEnd wait(const Wait& w) const override {
    if (w.on_change && w.until == kNoDeadline) sleep_wall_until(wall_ns() + 500'000);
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
  state().change.fetch_add(1);
  state().epoch.fetch_add(1);
  one_process::wake_machine();
}

// Seats belong to threads and processes of the process backend; here the scheduler sees the
// running program and the tasks directly.
void take_seat(pid_t) {}
int reserve_seat() {
  return -1;
}
void adopt_seat(int, pid_t) {}
void name_seat(int, pid_t) {}
void release_seat(int) {}
void leave_seat() {}
void forget_seats_of(pid_t) {}
void begin_waiting_for_child() {}
void end_waiting_for_child() {}

}  // namespace detail

// From the machine's own thread (the host's keys).
void pause_machine() {
  using namespace detail;
  ClockState& c = state();
  if (!virtual_time() && c.paused.load() == 0) {
    c.paused_at_ns.store(std::max<std::int64_t>(wall_ns(), 1));
  }
  c.paused.store(1);
  announce_change();
}

void resume_machine() {
  using namespace detail;
  ClockState& c = state();
  if (!virtual_time() && c.paused.load() != 0) {
    c.origin_ns.store(c.origin_ns.load() + (wall_ns() - c.paused_at_ns.load()));
    c.paused_at_ns.store(0);
  }
  c.paused.store(0);
  announce_change();
}

bool machine_paused() {
  return detail::shared().clock.paused.load() != 0;
}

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

namespace {
// One pass of a waiting loop, as the process backend's: at once when the machine changed since
// the running program's last pass returned, otherwise a wait for a change.
void idle_pass() {
  if (switched_off()) dos::exit_program(130);
  IdleState& idle = idle_state();
  const std::uint32_t now = change_seen();
  if (!idle.looked || now != idle.seen) {
    idle.looked = true;
    idle.seen = now;
    return;
  }
  machine().clock->wait({.on_change = true, .seen = idle.seen});
  idle.seen = change_seen();
  if (switched_off()) dos::exit_program(130);
}
}  // namespace

void idle() {
  idle_pass();
}

void idle_until(const std::function<bool()>& done) {
  while (!done()) idle_pass();
}

// Watching bytes spares processes their wake-ups; one thread looks at every change anyway.
void idle_until_moved(const void*, std::size_t, const std::function<bool()>& done) {
  idle_until(done);
}

void announce_change() {
  shared().clock.change.fetch_add(1);
  one_process::wake_machine();
}

}  // namespace pc
