// Far calls into the resident program's routine, across processes through a mailbox.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/pid_lock.h"
#include "pc/regs.h"
#include "pc/shared.h"

namespace pc {

namespace {

std::uint32_t pack(FarPtr p) {
  return static_cast<std::uint32_t>(p.seg) << 16 | p.off;
}

// The routine installed in this process, and the thread that runs it for the other processes.
struct MailboxServer {
  FarRoutine routine;
  std::thread thread;
  std::atomic<bool> stop{false};
};
MailboxServer g_mailbox;

// Serves calls from the other processes of the machine until the routine is removed.
void serve_mailbox() {
  auto& s = detail::shared();
  std::uint32_t served = s.mailbox_done.load();
  while (!g_mailbox.stop.load()) {
    const std::uint32_t request = s.mailbox_request.load();
    if (request == served) {
      // Woken by each call and by stop_server; the timeout is only a safety net.
      detail::futex_wait(s.mailbox_request, request, 1'000'000'000);
      continue;
    }
    g_mailbox.routine(s.mailbox_word.load());
    served = request;
    s.mailbox_done.store(request);
    detail::futex_wake_all(s.mailbox_done);
  }
}

void stop_server() {
  if (!g_mailbox.thread.joinable()) return;
  g_mailbox.stop.store(true);
  detail::futex_wake_all(detail::shared().mailbox_request);
  g_mailbox.thread.join();
}

bool routine_owner_alive(pid_t pid) {
  return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

}  // namespace

void install_far_routine(FarPtr entry, FarRoutine routine) {
  remove_far_routine();
  auto& s = detail::shared();
  g_mailbox.routine = std::move(routine);
  // A call still pending here was given up by its caller when the last routine went away.
  s.mailbox_done.store(s.mailbox_request.load());
  s.routine_address.store(pack(entry));
  s.routine_pid.store(getpid());
  s.routine_installed.store(1);
  g_mailbox.stop.store(false);
  g_mailbox.thread = std::thread(serve_mailbox);
}

void remove_far_routine() {
  auto& s = detail::shared();
  if (s.routine_pid.load() == getpid()) s.routine_installed.store(0);
  stop_server();
  g_mailbox.routine = {};
}

void far_call(FarPtr entry, std::uint16_t word) {
  auto& s = detail::shared();
  if (!s.routine_installed.load() || s.routine_address.load() != pack(entry)) return;
  const pid_t owner = s.routine_pid.load();
  if (owner == getpid()) {
    if (g_mailbox.routine) g_mailbox.routine(word);
    return;
  }
  // One caller at a time holds the mailbox.
  detail::lock_as_this_process(s.mailbox_lock);
  s.mailbox_word.store(word);
  const std::uint32_t request = s.mailbox_request.load() + 1;
  s.mailbox_request.store(request);
  detail::futex_wake_all(s.mailbox_request);
  for (;;) {
    const std::uint32_t done = s.mailbox_done.load();
    if (done == request) break;
    if (switched_off() || !s.routine_installed.load() || !routine_owner_alive(owner)) break;
    detail::futex_wait(s.mailbox_done, done, 20'000'000);
  }
  detail::unlock(s.mailbox_lock);
}

}  // namespace pc
