// DOS services: files and programs found the DOS way (case-insensitively, in the current
// directory only, never on PATH), running a program as a child, and process exit.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace pc::dos {

// The name of the file in the current directory that matches `name` case-insensitively
// ("RUNDALE.EXE" finds "rundale.exe"). An exact match wins. A name with a directory part is
// not looked up: DOS names here are plain file names. When the current directory has no such
// file and the machine has an appended folder (as DOS's APPEND gave one), the file there, as a
// path into that folder.
std::optional<std::string> find_file(const std::string& name);

// The folder whose files are found as if they were in the current directory, behind the current
// directory's own (an installed show behind a user's folder); empty for none. Set by the process
// that creates the machine before it does; every program of the machine then has the same.
void set_appended_folder(const std::string& folder);
const std::string& appended_folder();

// fopen of the file found by find_file; a file opened for writing is looked up in the current
// directory only, and created under `name` as given when it does not exist yet. Returns nullptr
// (errno set) when it cannot be opened. Only a regular file is opened, as DOS had nothing else:
// a directory, a FIFO or a device fails as a missing file does (ENOENT), at once.
std::FILE* open_file(const std::string& name, const char* mode);

// Replaces the plain file `name` in the current directory with `bytes`, through a file of its own
// in the same directory that is flushed and then takes the name (files/write_file.h): a failure
// at any step leaves the earlier file as it was (or no file) and no temporary file behind, and
// what is no plain file (a directory, a link, a device, a FIFO) is never replaced. A failed
// create gives the DOS error code for it (2 file not found, 3 path not found, 4 too many open
// files, 5 access denied); a failed write, flush or rename gives 101 (disk write error). A
// file-size limit arrives as such an error, not as a signal.
struct ReplaceResult {
  int error = 0;       // 0, or the DOS error code
  std::string reason;  // what the host said, for an error report
};
ReplaceResult replace_file(const std::string& name, std::string_view bytes);
// The DOS error code of a failed create for a host error number.
int dos_create_error(int host_error);

// Runs the program found by find_file as a child, with an empty argument list and the inherited
// environment (which carries the machine), and waits for it to end. Returns its exit status,
// or no value when it cannot be started (missing, not executable): then nothing else happens.
std::optional<int> exec(const std::string& name);

// Ends the program with an exit code (restoring the terminal on the way out).
[[noreturn]] void exit_program(int code);

}  // namespace pc::dos
