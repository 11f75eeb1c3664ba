// The terminal: unbuffered input for the key poll, colours, and putting both back.
#include <termios.h>
#include <unistd.h>

#include <atomic>

#include "process/terminal.h"

#include "machine/machine_object.h"

namespace pc::detail {

namespace {
// What this process did to the terminal, to be undone on the way out (also from a signal
// handler: only atomics and plain structs).
struct TerminalState {
  termios saved{};     // the mode to go back to
  termios raw_mode{};  // unbuffered input without echo
  std::atomic<bool> raw{false};
  std::atomic<bool> coloured{false};
};
TerminalState g_terminal;

// A program in a background job leaves the terminal alone (changing it would stop the program).
bool in_background() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground > 0 && foreground != getpgrp();
}
}  // namespace

void enter_raw_input() {
  if (g_terminal.raw.load() || !isatty(STDIN_FILENO) || in_background()) return;
  // The mode to go back to is the one the machine started with, not the current one: a parent
  // polling keys has the terminal in raw mode already, and which of the two ends last is open.
  if (shared().terminal_known) {
    g_terminal.saved = shared().terminal_at_start;
  } else if (tcgetattr(STDIN_FILENO, &g_terminal.saved) != 0) {
    return;
  }
  g_terminal.raw_mode = g_terminal.saved;
  g_terminal.raw_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  g_terminal.raw_mode.c_cc[VMIN] = 0;
  g_terminal.raw_mode.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal.raw_mode) == 0) g_terminal.raw.store(true);
}

void reassert_raw_input() {
  if (g_terminal.raw.load()) tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal.raw_mode);
}

void record_terminal_at_start(SharedMachine& machine) {
  machine.terminal_known =
      isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &machine.terminal_at_start) == 0;
}

void restore_terminal_at_start() {
  SharedMachine& s = shared();
  if (s.terminal_known && isatty(STDIN_FILENO) && !in_background()) {
    tcsetattr(STDIN_FILENO, TCSANOW, &s.terminal_at_start);
  }
  if (s.colours_used.exchange(0) && isatty(STDOUT_FILENO)) {
    static const char reset[] = "\x1b[0m";
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, reset, sizeof reset - 1);
  }
}

void leave_raw_input() {
  if (g_terminal.raw.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal.saved);
}

void note_colours_used() {
  g_terminal.coloured.store(true);
  shared().colours_used.store(1);
}

// Async-signal-safe: only tcsetattr and write.
void restore_terminal() {
  leave_raw_input();
  if (g_terminal.coloured.exchange(false)) {
    static const char reset[] = "\x1b[0m";
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, reset, sizeof reset - 1);
  }
}

}  // namespace pc::detail
