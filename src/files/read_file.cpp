#include "files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

namespace {

std::string size_text(std::size_t bytes) {
  return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MiB"
                                         : std::to_string(bytes >> 10) + " KiB";
}

}  // namespace

std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes,
                                             std::string& why) {
  // Non-blocking, so that opening a FIFO cannot wait for a writer; regular files ignore it.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    why = S_ISDIR(status.st_mode) ? "it is a directory, not a file" : "it is not a regular file";
    close(fd);
    return std::nullopt;
  }
  // The size is checked again while reading: the file may grow after fstat.
  std::string bytes;
  bool too_large = static_cast<std::size_t>(status.st_size) > max_bytes;
  while (!too_large) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = std::strerror(errno);
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    too_large = bytes.size() + static_cast<std::size_t>(got) > max_bytes;
    if (!too_large) bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (too_large) {
    why = "it is larger than " + size_text(max_bytes);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace files
