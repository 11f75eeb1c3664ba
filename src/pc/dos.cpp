// DOS services: the DOS file lookup, opening files, running a child program, exit.
#include "pc/dos.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "child_process.h"
#include "machine_state.h"

// Matches a plain name to an entry of the current directory, and opens files and starts programs
// through that match. exec runs spawn and then wait_for, so the caller blocks until the child ends
// and gets its status back.
extern char** environ;

namespace pc::dos {

std::optional<std::string> find_file(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  struct stat st {};
  // An exact match wins without a scan, and lstat accepts a dangling link too. Otherwise the first
  // entry readdir yields that matches when case is ignored is taken.
  if (lstat(name.c_str(), &st) == 0) return name;
  DIR* dir = opendir(".");
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::FILE* open_file(const std::string& name, const char* mode) {
  const auto found = find_file(name);
  if (!found) {
    // Only a mode that doesn't start with r may create a missing name, and a name with a slash is
    // refused even then.
    if (mode[0] == 'r' || name.empty() || name.find('/') != std::string::npos) {
      errno = ENOENT;
      return nullptr;
    }
    return std::fopen(name.c_str(), mode);
  }
  return std::fopen(found->c_str(), mode);
}

std::optional<pid_t> spawn(const std::string& name) {
  const auto found = find_file(name);
  if (!found) return std::nullopt;
  const std::string path = "./" + *found;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  std::string arg0 = *found;
  char* argv[] = {arg0.data(), nullptr};
  // Buffered output goes out before the child starts, so it can't appear after the child's own.
  std::fflush(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  detail::forget_process(pid);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by signal 9 returns 137.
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
