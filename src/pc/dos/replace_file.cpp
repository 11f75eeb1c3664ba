// Writing a file without ever damaging the one it replaces: the DOS create, write and close of
// a whole file, done through a temporary file that is flushed and renamed over the old one.
#include "pc/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace pc::dos {

namespace {

constexpr int kDiskWriteError = 101;

ReplaceResult Failure(int error, const std::string& what, int host_error) {
  return {error, what + ": " + std::strerror(host_error)};
}

// Opens an existing target for writing, as the DOS create would, but without truncating it:
// a directory or a file we may not write is refused here, before anything has been written.
// Returns the permission bits of the file to keep, or -1 when there is none.
int ProbeTarget(const std::string& name, ReplaceResult& result) {
  const int fd = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) result = Failure(dos_create_error(errno), name, errno);
    return -1;
  }
  struct stat status {};
  const int mode = fstat(fd, &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
  close(fd);
  return mode;
}

// The temporary names this program gives: "<name>.<pid>.<attempt>.tmp".
std::string TemporaryName(const std::string& name, pid_t pid, int attempt) {
  return name + "." + std::to_string(pid) + "." + std::to_string(attempt) + ".tmp";
}

// Removes the temporary names a run killed outright (SIGKILL, a power cut) left behind: those
// of processes that are gone. A name is given only for the moment between linking the written
// file into the directory and renaming it, so these are rare.
void RemoveStaleTemporaries(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  const std::string prefix = name.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string entry_name = entry->d_name;
    if (entry_name.rfind(prefix, 0) != 0) continue;
    unsigned long pid = 0;
    int attempt = 0;
    int end = 0;
    if (std::sscanf(entry_name.c_str() + prefix.size(), "%lu.%d.tmp%n", &pid, &attempt, &end) !=
            2 ||
        entry_name.size() != prefix.size() + static_cast<std::size_t>(end) ||
        pid == static_cast<unsigned long>(getpid())) {
      continue;
    }
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      unlinkat(dirfd(dir), entry_name.c_str(), 0);
    }
  }
  closedir(dir);
}

// Creates a temporary file next to the target that no one else is using, with a name.
int CreateTemporary(const std::string& name, int mode, std::string& temporary) {
  for (int attempt = 0;; ++attempt) {
    temporary = TemporaryName(name, getpid(), attempt);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        mode >= 0 ? static_cast<mode_t>(mode) : 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 99) return fd;
  }
}

// The same without a name, where the file system allows it: nothing to clean up if the
// program is killed while writing. -1 (errno kept) when the file system cannot.
int CreateUnnamedTemporary(const std::string& name, int mode) {
  const std::size_t slash = name.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  return open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
              mode >= 0 ? static_cast<mode_t>(mode) : 0666);
}

// Gives the unnamed file `fd` a temporary name in the target's directory.
bool NameUnnamedTemporary(int fd, const std::string& name, std::string& temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(name, getpid(), attempt);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    // Without /proc: the direct form, which needs a capability the program may have.
    if (errno == ENOENT && linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0) {
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Keeps the signals that end a program waiting while a temporary name exists, so that a
// Ctrl-C or a SIGTERM ends the program only once the name is gone again.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

int dos_create_error(int host_error) {
  switch (host_error) {
    case ENOENT:
      return 2;  // file not found
    case ENOTDIR:
      return 3;  // path not found
    case EMFILE:
    case ENFILE:
      return 4;  // too many open files
    default:
      return 5;  // access denied: EACCES, EPERM, EISDIR, EROFS and everything else
  }
}

ReplaceResult replace_file(const std::string& name, std::string_view bytes) {
  // A file-size limit then ends the write with an error (EFBIG) instead of the program.
  std::signal(SIGXFSZ, SIG_IGN);

  const EndingSignalsHeld held;
  RemoveStaleTemporaries(name);

  ReplaceResult result;
  const int mode = ProbeTarget(name, result);
  if (result.error != 0) return result;

  std::string temporary;  // empty while the file has no name
  int fd = CreateUnnamedTemporary(name, mode);
  if (fd < 0) fd = CreateTemporary(name, mode, temporary);
  if (fd < 0) return Failure(dos_create_error(errno), name, errno);
  if (mode >= 0) fchmod(fd, static_cast<mode_t>(mode));  // as the file it replaces, if allowed

  bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  int write_error = errno;
  if (written && temporary.empty()) {
    written = NameUnnamedTemporary(fd, name, temporary);
    write_error = errno;
  }
  const bool closed = close(fd) == 0;
  const int close_error = errno;
  if (!written || !closed) {
    if (!temporary.empty()) unlink(temporary.c_str());
    return Failure(kDiskWriteError, name, written ? close_error : write_error);
  }
  if (rename(temporary.c_str(), name.c_str()) != 0) {
    const int rename_error = errno;
    unlink(temporary.c_str());
    return Failure(kDiskWriteError, name, rename_error);
  }
  // Makes the rename itself lasting; the file is complete either way.
  const int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    fsync(directory);
    close(directory);
  }
  return result;
}

}  // namespace pc::dos
