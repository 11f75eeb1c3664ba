#include "part_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace recording {

namespace {

std::string failure(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

bool sync_path(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  return close(fd) == 0 && synced;
}

std::string directory_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string part_path(const std::string& path) {
  return path + ".part";
}

bool create_part_file(const std::string& path, std::string& why) {
  // An existing FILE is opened for writing, never truncated: that refuses a directory or a
  // read-only file before anything has been recorded.
  const int existing = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (existing >= 0) {
    close(existing);
  } else if (errno != ENOENT) {
    why = failure(path, errno);
    return false;
  }
  const int fd = ::open(part_path(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = failure(path, errno);
    return false;
  }
  close(fd);
  return true;
}

bool commit_part_file(const std::string& path, std::string& why) {
  const std::string part = part_path(path);
  if (!sync_path(part, O_RDONLY) || rename(part.c_str(), path.c_str()) != 0) {
    why = failure(path, errno);
    return false;
  }
  // Makes the rename itself lasting; the file is complete either way.
  sync_path(directory_of(path), O_RDONLY | O_DIRECTORY);
  return true;
}

void remove_part_file(const std::string& path) {
  unlink(part_path(path).c_str());
}

}  // namespace recording
