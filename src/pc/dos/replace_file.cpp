// Writing a file without ever damaging the one it replaces: the DOS create, write and close of
// a whole file, done the one way files of ours are written (files/write_file.h): a new name or a
// plain file only, the bytes in a file of their own that takes the name once complete.
#include "files/write_file.h"

#include <cerrno>

#include "pc/dos.h"

namespace pc::dos {

namespace {

constexpr int kDiskWriteError = 101;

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
  if (!file->write(bytes, error)) return {kDiskWriteError, name + ": " + error.reason};
  if (!file->commit(error)) return {kDiskWriteError, name + ": " + error.reason};
  return {};
}

}  // namespace pc::dos
