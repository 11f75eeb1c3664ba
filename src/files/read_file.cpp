#include "files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace files {

namespace {

std::string size_text(std::size_t bytes) {
  return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MiB"
                                         : std::to_string(bytes >> 10) + " KiB";
}

std::string not_regular(const struct stat& status) {
  return S_ISDIR(status.st_mode) ? "it is a directory, not a file" : "it is not a regular file";
}

// Reads the regular file at `path`: all of it when `whole` (refusing one larger than
// `max_bytes`), or else no more than its first `max_bytes`.
std::optional<std::string> read_regular(const std::string& path, std::size_t max_bytes, bool whole,
                                        std::string& why) {
  const int fd = open_regular_file(path, O_RDONLY, why);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  fstat(fd, &status);
  // The size is checked again while reading: the file may grow after fstat.
  std::string bytes;
  bool too_large = whole && static_cast<std::size_t>(status.st_size) > max_bytes;
  while (!too_large && (whole || bytes.size() < max_bytes)) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = std::strerror(errno);
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    const std::size_t taken = std::min(static_cast<std::size_t>(got), max_bytes - bytes.size());
    too_large = whole && taken < static_cast<std::size_t>(got);
    bytes.append(buffer, taken);
  }
  close(fd);
  if (too_large) {
    why = "it is larger than " + size_text(max_bytes);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

int open_regular_file(const std::string& path, int flags, std::string& why) {
  // A device is not even opened (opening some does something); what is found open is looked at
  // again, in case the name was given to something else meanwhile.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    why = not_regular(status);
    errno = ENOENT;
    return -1;
  }
  // Non-blocking, so that opening a FIFO cannot wait for a writer; regular files ignore it.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  status = {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    why = not_regular(status);
    close(fd);
    errno = ENOENT;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes,
                                             std::string& why) {
  return read_regular(path, max_bytes, true, why);
}

std::optional<std::string> read_regular_file_start(const std::string& path, std::size_t max_bytes,
                                                   std::string& why) {
  return read_regular(path, max_bytes, false, why);
}

}  // namespace files
