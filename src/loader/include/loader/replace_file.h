// Writing a file without ever damaging the one it replaces. The new contents go to a temporary
// file in the same directory, which is flushed to the disk and then renamed over the old file,
// so a failure at any step leaves the earlier file as it was (or no file, when there was none)
// and no temporary file behind.
//
// This is the host side of the DOS create, write and close, which the stand-in PC offers only
// as a plain fopen; it is the loader's one piece of code that speaks to the host directly.
#pragma once

#include <string>
#include <string_view>

namespace loader {

struct FileResult {
  int error = 0;       // 0, or the run-time error number: a DOS create error, or 101
  std::string reason;  // what the host said, for the error report
};

// Replaces the plain file `name` in the current directory with `bytes`. A failed create ends
// with the DOS error code for it (2 file not found, 3 path not found, 4 too many open files,
// 5 access denied), a failed write, flush or rename with 101 (disk write error).
FileResult ReplaceFile(const std::string& name, std::string_view bytes);

// The DOS error code of a failed create for a host error number.
int DosCreateError(int host_error);

}  // namespace loader
