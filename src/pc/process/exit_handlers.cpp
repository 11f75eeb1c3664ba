// Leaving the terminal sane and the process table clean on every way out of a program: normal
// exit, exit(), and the signals that end it (Ctrl-C, a switch-off, a hang-up).
#include "process/exit_handlers.h"

#include <signal.h>

#include <cstdlib>

#include "process/process_table.h"
#include "process/terminal.h"

namespace pc::detail {

namespace {
bool g_handlers_installed = false;

// Also an abort, and a write to a closed pipe. (The fault signals stay with the sanitizers of
// the test build; for a program shown in a window, the host puts the terminal back after it.)
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGPIPE};

void on_ending_signal(int sig) {
  restore_terminal();
  unregister_process();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_exit() {
  restore_terminal();
  unregister_process();
}
}  // namespace

void install_exit_handlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  std::atexit(on_exit);
  for (int sig : kEndingSignals) catch_unless_ignored(sig, on_ending_signal);
}

void catch_unless_ignored(int sig, void (*handler)(int)) {
  struct sigaction previous {};
  sigaction(sig, nullptr, &previous);
  // Started with it ignored (nohup, a background job): it stays ignored.
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

}  // namespace pc::detail
