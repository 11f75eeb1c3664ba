// Starting a child program without waiting, and waiting for one.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace pc::dos {

// posix_spawn of the file the DOS lookup finds, with an empty argument list.
std::optional<pid_t> spawn(const std::string& name);
// posix_spawn of the executable at `path`, with `arg0` as its only argument.
std::optional<pid_t> spawn_file(const std::string& path, std::string arg0);
// Waits for a child; its exit status, or 128 + the signal that ended it.
int wait_for(pid_t pid);

}  // namespace pc::dos
