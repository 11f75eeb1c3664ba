/*
 * Finds the name of the program at the end of a chain of child processes: the /proc entries of the
 * root and of the machine's registered pids form a table, which is then walked down from the root.
 */
#include "pc/process_chain.h"

#include "machine/machine_object.h"

#include <fstream>
#include <sstream>

namespace pc {

// /proc/PID/stat: "PID (NAME) STATE PPID ...", where NAME may itself hold spaces or parentheses.
std::optional<ProcessEntry> read_process_entry(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::stringstream text;
  text << in.rdbuf();
  const std::string stat = text.str();
  const auto open = stat.find('(');
  // The name ends at the last parenthesis: "7 (a) b) S 1" gives "a) b".
  const auto close = stat.rfind(')');
  // A process already gone leaves the text empty, so it ends here too.
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  std::istringstream rest(stat.substr(close + 1));
  char state = 0;
  long parent = 0;
  if (!(rest >> state >> parent)) return {};
  return ProcessEntry{pid, static_cast<pid_t>(parent), stat.substr(open + 1, close - open - 1)};
}

std::string newest_descendant_name(const std::vector<ProcessEntry>& table, pid_t root) {
  const ProcessEntry* at = nullptr;
  for (const ProcessEntry& e : table) {
    if (e.pid == root) at = &e;
  }
  while (at != nullptr) {
    const ProcessEntry* newest_child = nullptr;
    for (const ProcessEntry& e : table) {
      // Of several children the highest pid wins: 15 over 12.
      if (e.parent == at->pid && (newest_child == nullptr || e.pid > newest_child->pid)) {
        newest_child = &e;
      }
    }
    if (newest_child == nullptr) return at->name;
    at = newest_child;
  }
  return "";
}

std::string running_program_name(pid_t root) {
  std::vector<ProcessEntry> table;
  if (auto entry = read_process_entry(root)) table.push_back(*entry);
  for (const auto& slot : detail::shared().pids) {
    const pid_t pid = slot.load();
    // Zero is a free slot; the root is in the table already, if it could be read.
    if (pid > 0 && pid != root) {
      if (auto entry = read_process_entry(pid)) table.push_back(*entry);
    }
  }
  return newest_descendant_name(table, root);
}

}  // namespace pc
