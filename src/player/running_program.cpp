/*
 * Gathers the processes listed in /proc into a table and lets pc::newest_descendant_name pick the
 * program from it.
 */
#include "running_program.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "pc/process_chain.h"

namespace player {

std::string running_program(pid_t root) {
  std::vector<pc::ProcessEntry> table;
  std::error_code ec;
  for (const auto& dir : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = dir.path().filename().string();
    pid_t pid = 0;
    const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The whole name must be a number: "412" is a process, while "self" or "12ab" is passed over.
    if (err != std::errc{} || end != name.data() + name.size()) continue;
    if (auto entry = pc::read_process_entry(pid)) table.push_back(std::move(*entry));
  }
  return pc::newest_descendant_name(table, root);
}

}  // namespace player
