// Writing a file without ever damaging the one it replaces: the DOS create, write and close of
// a whole file, done the one way files of ours are written (files/write_file.h): a new name or a
// plain file only, the bytes in a file of their own that takes the name once complete.
#include "files/write_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/dos.h"

namespace pc::dos {

namespace {

constexpr int kDiskWriteError = 101;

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
  files::WriteError error;
  auto file = files::OutputFile::create(name, {}, error);
  if (!file) return {dos_create_error(error.code), name + ": " + error.reason};
  if (!WriteAll(file->fd(), bytes)) return {kDiskWriteError, name + ": " + std::strerror(errno)};
  if (!file->commit(error)) return {kDiskWriteError, name + ": " + error.reason};
  return {};
}

}  // namespace pc::dos
