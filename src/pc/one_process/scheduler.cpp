// The machine's tasks and the waits that run them.
//
// On the virtual clock the rule is the process backend's (time_jump.h), with the running program
// and every task as its seats: while a wait cannot end now, time moves to the earliest deadline
// of the program and the tasks, once a task or the program that drives time has one. The tasks
// that only follow time (the host's retraces) run first and alone at each moment; then every
// task that drives time and is due; then the program looks again. As in the process backend,
// time stands while anything runs.
#include "one_process/scheduler.h"

#include <algorithm>
#include <vector>

#include "machine/machine_object.h"
#include "machine/time_jump.h"
#include "pc/machine.h"
#include "pc/one_process.h"
#include "pc/owner.h"

namespace pc {
namespace detail {

namespace {

// A wait for a change with no deadline, or one the virtual clock cannot end, looks again after
// this much wall time (a key typed on the terminal is announced by no one); the same slice as
// the process backend's.
constexpr std::int64_t kLookAgainNs = 40'000'000;
// The longest sleep in real time: a pause, a switch-off or a key from outside wakes the sleeper,
// this is only a safety net.
constexpr std::int64_t kLongestSleepNs = 20'000'000;

std::vector<one_process::Task*> g_tasks;
int g_task_depth = 0;

// Runs one task; the list may change while it runs (a task that removes itself).
void run_task(one_process::Task& task) {
  ++g_task_depth;
  task.run();
  --g_task_depth;
}

// The first task due by `now` among those that drive time (or follow it).
one_process::Task* first_due(std::int64_t now, bool drives) {
  for (one_process::Task* t : g_tasks) {
    if (t->drives() == drives && t->due_ns() <= now) return t;
  }
  return nullptr;
}

// Machine time to wall time from now, in real time.
std::int64_t wall_deadline(std::int64_t machine_deadline) {
  const std::int64_t wall = wall_ns();
  if (machine_paused() || machine_deadline == kNoDeadline) return wall + kLongestSleepNs;
  const std::int64_t left = machine_deadline - machine().clock->ns();
  return wall + std::min(unscale_ns(std::max<std::int64_t>(left, 0), machine().clock->speed()),
                         kLongestSleepNs);
}

std::int64_t earliest_task_due() {
  std::int64_t earliest = kNoDeadline;
  for (const one_process::Task* t : g_tasks) earliest = std::min(earliest, t->due_ns());
  return earliest;
}

// Virtual time: the moment to move to when the wait `w` and every task wait.
std::int64_t next_moment(const Wait& w) {
  std::vector<SeatView> seats;
  seats.reserve(g_tasks.size() + 1);
  seats.push_back({Seat::Waiting, w.until, true});
  for (const one_process::Task* t : g_tasks) {
    const std::int64_t due = t->due_ns();
    seats.push_back({Seat::Waiting, due == one_process::kNever ? kNoDeadline : due, t->drives()});
  }
  return next_virtual_time(shared().clock.virtual_ns.load(), seats);
}

}  // namespace

bool in_task() {
  return g_task_depth > 0;
}

void run_due_tasks() {
  if (in_task()) return;
  for (;;) {
    if (switched_off()) return;
    const std::int64_t now = machine().clock->ns();
    if (one_process::Task* host = first_due(now, false)) {
      run_task(*host);
      continue;
    }
    one_process::Task* due = first_due(now, true);
    if (due == nullptr) return;
    run_task(*due);
  }
}

WaitEnd scheduler_wait(const Wait& w) {
  ClockState& c = shared().clock;
  const std::int64_t wall_started = wall_ns();
  for (;;) {
    run_due_tasks();
    if (switched_off()) return WaitEnd::Off;
    const std::int64_t now = machine().clock->ns();
    if (w.until <= now) return WaitEnd::Reached;
    if (w.on_change && c.change.load() != w.seen) return WaitEnd::Changed;
    if (in_task()) {
      // A task's wait (it should have none): time cannot move under it.
      sleep_wall_ns(std::min<std::int64_t>(kLookAgainNs, 1'000'000));
      return WaitEnd::TimedOut;
    }
    const bool looks_again = w.on_change && w.until == kNoDeadline;
    if (virtual_time()) {
      const std::int64_t next = c.paused.load() != 0 ? now : next_moment(w);
      if (next > now) {
        c.virtual_ns.store(next);
        continue;
      }
      // Time stands (paused, or nothing that drives it has a deadline): only the outside world
      // can bring a change.
      sleep_wall_until(wall_ns() + kLookAgainNs);
      if (looks_again) return WaitEnd::TimedOut;
      continue;
    }
    const std::int64_t deadline = std::min(w.until, earliest_task_due());
    std::int64_t wake_at = wall_deadline(deadline);
    if (looks_again) wake_at = std::min(wake_at, wall_started + kLookAgainNs);
    sleep_wall_until(wake_at);
    if (looks_again && wall_ns() >= wall_started + kLookAgainNs && c.change.load() == w.seen) {
      return WaitEnd::TimedOut;
    }
  }
}

void reset_scheduler() {
  g_tasks.clear();
  g_task_depth = 0;
}

}  // namespace detail

namespace one_process {

void add_task(Task& task) {
  if (std::find(detail::g_tasks.begin(), detail::g_tasks.end(), &task) == detail::g_tasks.end()) {
    detail::g_tasks.push_back(&task);
  }
}

void remove_task(Task& task) {
  std::erase(detail::g_tasks, &task);
}

bool host_wait_until(std::int64_t machine_ns) {
  return detail::scheduler_wait({.until = machine_ns}) != detail::WaitEnd::Off;
}

}  // namespace one_process
}  // namespace pc
