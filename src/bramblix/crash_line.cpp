/*
 * Builds the message while the process is still sound, so that the handler needs only write and
 * _exit. end_show_on_crash fills the buffer before it installs the handler that reads it.
 */
#include "crash_line.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace bramblix {

namespace {

// Written as one piece from the handler, which may only use async-signal-safe calls.
char g_line[512];
std::size_t g_line_size = 0;

extern "C" void on_crash(int) {
  const ssize_t written = write(STDERR_FILENO, g_line, g_line_size);
  static_cast<void>(written);
  _exit(kCrashStatus);
}

}  // namespace

void end_show_on_crash(const std::string& song_path) {
  const std::string line = "bramblix: the module library crashed while playing " + song_path +
                           "; the show ends (the song may be damaged)\n";
  // Bounded by the buffer: a message over 512 bytes loses its end.
  g_line_size = std::min(line.size(), sizeof g_line);
  std::memcpy(g_line, line.data(), g_line_size);

  struct sigaction action {};
  action.sa_handler = on_crash;
  // Entering the handler restores the default action, so the same signal does not run it twice.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) sigaction(sig, &action, nullptr);
}

}  // namespace bramblix
