// DOS services: running a child program, and exit.
#include "pc/dos.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dos/child_process.h"
#include "machine/clock.h"
#include "process/process_table.h"
#include "process/terminal.h"

extern char** environ;

namespace pc::dos {

std::optional<pid_t> spawn(const std::string& name) {
  const auto found = find_file(name);
  if (!found) return std::nullopt;
  return spawn_file("./" + *found, *found);
}

std::optional<pid_t> spawn_file(const std::string& path, std::string arg0) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  char* argv[] = {arg0.data(), nullptr};
  // The child counts as running on the virtual clock from now on, not only once it has joined,
  // so time cannot move while it starts; it finds its seat in the environment.
  const int seat = detail::reserve_seat();
  std::vector<char*> env;
  const std::string seat_entry =
      std::string(detail::kClockSeatVariable) + "=" + std::to_string(seat);
  const std::string prefix = std::string(detail::kClockSeatVariable) + "=";
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).starts_with(prefix)) continue;
    env.push_back(*e);
  }
  if (seat >= 0) env.push_back(const_cast<char*>(seat_entry.c_str()));
  env.push_back(nullptr);
  std::fflush(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, env.data()) != 0) {
    detail::release_seat(seat);
    return std::nullopt;
  }
  detail::name_seat(seat, pid);
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  detail::begin_waiting_for_child();
  pid_t got;
  while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  detail::end_waiting_for_child();
  detail::forget_process(pid);
  if (got < 0) return 127;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

std::optional<int> exec(const std::string& name) {
  const auto pid = spawn(name);
  if (!pid) return std::nullopt;
  const int status = wait_for(*pid);
  detail::reassert_raw_input();
  return status;
}

void exit_program(int code) {
  std::fflush(nullptr);
  std::exit(code);
}

}  // namespace pc::dos
