// Which program of the show runs now, as the host's process table tells it.
#pragma once

#include <sys/types.h>

#include <string>

namespace player {

// The name (as the kernel keeps it, at most 15 characters) of the newest process at the end of
// the chain of descendants of `root`: the part RUNDALE runs, or RUNDALE between parts. Empty
// when `root` has ended.
std::string running_program(pid_t root);

}  // namespace player
