// The one thread's scheduler: the machine's tasks, and the waits of the programs and the host
// that let them run.
#pragma once

#include <cstdint>

#include "machine/clock.h"
#include "pc/one_process.h"

namespace pc::detail {

// A wait of the running program (or of the host outside any program): runs the tasks due
// meanwhile, moves virtual time or sleeps in real time, and ends as a wait of the process
// backend would.
WaitEnd scheduler_wait(const Wait& wait);
// Runs every task due at the machine time now: those that follow time first, alone, then the
// ones that drive it.
void run_due_tasks();
// Whether the thread is inside a task's run (which must not wait on the machine).
bool in_task();

// Wall time asleep, through the sleeper in use; wakes early on wake_machine().
void sleep_wall_until(std::int64_t wall_ns);
// The platform's sleeper (native: a futex; the browser host defines its own).
one_process::Sleeper& default_sleeper();

// Forgets every task and the sleeper (a machine that is destroyed).
void reset_scheduler();

}  // namespace pc::detail
