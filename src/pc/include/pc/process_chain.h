// Processes as the host's /proc tells them: which one runs at the end of a chain of descendants.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace pc {

struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  std::string name;  // as the kernel keeps it, at most 15 characters
};

// The entry of `pid` from /proc/PID/stat; empty when it is gone or unreadable.
std::optional<ProcessEntry> read_process_entry(pid_t pid);

// The name of the newest process at the end of the chain of descendants of `root` within
// `table`: a process's newest child, that child's newest child, and so on. Empty when `root` is
// not in the table.
std::string newest_descendant_name(const std::vector<ProcessEntry>& table, pid_t root);

// The running program of the machine: the newest process at the end of the chain of the
// machine's processes that starts at `root` (the part RUNDALE runs, or RUNDALE between parts),
// named as the kernel keeps it. Empty when `root` is gone. Only the machine's own processes are
// read, not the whole host's.
std::string running_program_name(pid_t root);

}  // namespace pc
