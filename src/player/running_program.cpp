#include "running_program.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace player {
namespace {

struct ProcessEntry {
  pid_t pid;
  pid_t parent;
  std::string name;
};

// /proc/PID/stat: "PID (NAME) STATE PPID ...", where NAME may itself hold spaces or parentheses.
bool read_entry(pid_t pid, ProcessEntry& entry) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::stringstream text;
  text << in.rdbuf();
  const std::string stat = text.str();
  const auto open = stat.find('(');
  const auto close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  std::istringstream rest(stat.substr(close + 1));
  char state = 0;
  long parent = 0;
  if (!(rest >> state >> parent)) return false;
  entry = {pid, static_cast<pid_t>(parent), stat.substr(open + 1, close - open - 1)};
  return true;
}

std::vector<ProcessEntry> process_table() {
  std::vector<ProcessEntry> table;
  std::error_code ec;
  for (const auto& dir : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = dir.path().filename().string();
    pid_t pid = 0;
    const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), pid);
    ProcessEntry entry;
    if (err == std::errc{} && end == name.data() + name.size() && read_entry(pid, entry)) {
      table.push_back(std::move(entry));
    }
  }
  return table;
}

}  // namespace

std::string running_program(pid_t root) {
  const std::vector<ProcessEntry> table = process_table();
  const ProcessEntry* at = nullptr;
  for (const ProcessEntry& e : table) {
    if (e.pid == root) at = &e;
  }
  while (at != nullptr) {
    const ProcessEntry* newest_child = nullptr;
    for (const ProcessEntry& e : table) {
      if (e.parent == at->pid && (newest_child == nullptr || e.pid > newest_child->pid)) {
        newest_child = &e;
      }
    }
    if (newest_child == nullptr) return at->name;
    at = newest_child;
  }
  return "";
}

}  // namespace player
