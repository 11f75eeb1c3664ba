#include "machine/stillness.h"

#include <unistd.h>

#include "machine/clock.h"
#include "machine/machine_object.h"

namespace pc::detail {

namespace {
int g_slot = -1;                    // this process's slot in the table
thread_local int t_wait_depth = 0;  // waits of this thread inside one another
}  // namespace

StillWhileWaiting::StillWhileWaiting() {
  if (t_wait_depth++ == 0 && g_slot >= 0) shared().running_threads[g_slot].fetch_sub(1);
}

StillWhileWaiting::~StillWhileWaiting() {
  if (--t_wait_depth == 0 && g_slot >= 0) {
    shared().running_threads[g_slot].fetch_add(1);
    note_going_on();
  }
}

void join_stillness(int slot, bool runs) {
  g_slot = slot;
  shared().running_threads[slot].store(runs ? 1 : 0);
  note_going_on();
}

void leave_stillness(int slot) {
  if (slot == g_slot) g_slot = -1;
  shared().running_threads[slot].store(0);
  note_going_on();
}

void note_going_on() {
  SharedMachine& s = shared();
  s.goes_on.fetch_add(1);
  if (s.host_asleep.load() != 0) {
    s.bell.fetch_add(1);
    futex_wake_all(s.bell);
  }
}

std::uint32_t goings_on() {
  return shared().goes_on.load();
}

bool programs_still() {
  const SharedMachine& s = shared();
  const pid_t me = getpid();
  for (int i = 0; i < kMaxProcesses; ++i) {
    const pid_t pid = s.pids[i].load();
    if (pid != 0 && pid != me && s.running_threads[i].load() != 0) return false;
  }
  return true;
}

bool fall_asleep(std::uint32_t since) {
  SharedMachine& s = shared();
  s.host_asleep.store(1);
  // Whatever went on before the store above is seen here; whatever goes on after it rings.
  if (s.goes_on.load() == since) return true;
  s.host_asleep.store(0);
  return false;
}

void wake_up() {
  shared().host_asleep.store(0);
}

}  // namespace pc::detail
