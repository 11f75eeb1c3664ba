// Writing a file without ever damaging the one it replaces: the DOS create, write and close of
// a whole file, done through a temporary file that is flushed and renamed over the old one.
#include "pc/dos.h"

#include <fcntl.h>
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

// Creates a temporary file next to the target that no one else is using.
int CreateTemporary(const std::string& name, int mode, std::string& temporary) {
  for (int attempt = 0;; ++attempt) {
    temporary = name + "." + std::to_string(getpid()) + "." + std::to_string(attempt) + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        mode >= 0 ? static_cast<mode_t>(mode) : 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 99) return fd;
  }
}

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

  ReplaceResult result;
  const int mode = ProbeTarget(name, result);
  if (result.error != 0) return result;

  std::string temporary;
  const int fd = CreateTemporary(name, mode, temporary);
  if (fd < 0) return Failure(dos_create_error(errno), name, errno);
  if (mode >= 0) fchmod(fd, static_cast<mode_t>(mode));  // as the file it replaces, if allowed

  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  const int write_error = errno;
  const bool closed = close(fd) == 0;
  const int close_error = errno;
  if (!written || !closed) {
    unlink(temporary.c_str());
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
