// DOS services: running a child program, and exit.
#include "pc/dos.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/child_process.h"
#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/stillness.h"
#include "process/process_table.h"
#include "process/terminal.h"

extern char** environ;

namespace pc::dos {

std::optional<pid_t> spawn(const std::string& name) {
  const auto found = find_file(name);
  if (!found) return std::nullopt;
  // A program of the appended folder is found as a path there; its name is still its own.
  const auto slash = found->rfind('/');
  if (slash == std::string::npos) return spawn_file("./" + *found, *found);
  return spawn_file(*found, found->substr(slash + 1));
}

std::optional<pid_t> spawn_file(const std::string& path, std::string arg0) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  char* argv[] = {arg0.data(), nullptr};
  // This process's environment, and its pid for the child alone (see kParentVariable). The
  // child also counts as running on the virtual clock from now on, not only once it has joined,
  // so time cannot move while it starts; it finds its seat in the environment.
  const int seat = detail::reserve_seat();
  const std::string prefix = std::string(detail::kParentVariable) + "=";
  const std::string seat_prefix = std::string(detail::kClockSeatVariable) + "=";
  std::string parent = prefix + std::to_string(getpid());
  std::string seat_entry = seat_prefix + std::to_string(seat);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0 &&
        std::strncmp(*e, seat_prefix.c_str(), seat_prefix.size()) != 0) {
      env.push_back(*e);
    }
  }
  env.push_back(parent.data());
  if (seat >= 0) env.push_back(seat_entry.data());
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
  pid_t got;
  {
    const detail::StillWhileWaiting still;  // the child runs; this program does nothing
    detail::begin_waiting_for_child();
    while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    detail::end_waiting_for_child();
  }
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
