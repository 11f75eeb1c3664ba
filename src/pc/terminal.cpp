// Leaving the terminal sane on every way out of a program: normal exit, exit(), and the
// signals that end it (Ctrl-C, a switch-off, a hang-up).
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "machine_state.h"
#include "terminal.h"

namespace pc::detail {

namespace {
termios g_saved{};
std::atomic<bool> g_raw{false};
std::atomic<bool> g_coloured{false};
bool g_handlers_installed = false;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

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

void enter_raw_input() {
  if (g_raw.load() || !isatty(STDIN_FILENO)) return;
  if (tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
  termios raw = g_saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) g_raw.store(true);
}

void leave_raw_input() {
  if (g_raw.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
}

void note_colours_used() {
  g_coloured.store(true);
}

// Async-signal-safe: only tcsetattr and write.
void restore_terminal() {
  leave_raw_input();
  if (g_coloured.exchange(false)) {
    static const char reset[] = "\x1b[0m";
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, reset, sizeof reset - 1);
  }
}

void install_exit_handlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  std::atexit(on_exit);
  for (int sig : kEndingSignals) {
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace pc::detail
