// Programs as entry functions on one stack: exec calls the child's entry with the parent's
// belongings put aside, and an exit unwinds the child's stack back to that call.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "machine/machine_object.h"
#include "one_process/program_context.h"
#include "one_process/program_exit.h"
#include "pc/dos.h"
#include "pc/one_process.h"

namespace pc {

namespace detail {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::map<std::string, one_process::ProgramMain>& programs() {
  static std::map<std::string, one_process::ProgramMain> table;
  return table;
}

// The chain of running programs, the host's child first.
struct Running {
  int id;
  std::string dos_name;
};
std::vector<Running> g_running;
int g_last_id = 0;

// The program's entry with the argument list a child gets (its name alone); its exit status.
int run_entry(one_process::ProgramMain main, const std::string& dos_name) {
  std::string arg0 = dos_name;
  char* argv[] = {arg0.data(), nullptr};
  try {
    return main(1, argv);
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
}

}  // namespace

std::optional<int> run_child(const std::string& name) {
  const auto found = dos::find_file(name);
  if (!found) return std::nullopt;
  const auto entry = programs().find(lower(*found));
  if (entry == programs().end()) return std::nullopt;
  ProgramContext parent;
  put_aside(parent);
  g_running.push_back({++g_last_id, entry->first});
  std::fflush(nullptr);
  const int status = run_entry(entry->second, entry->first);
  std::fflush(nullptr);
  g_running.pop_back();
  give_back(parent);
  return status & 0xFF;
}

}  // namespace detail

namespace one_process {

void register_program(const std::string& dos_name, ProgramMain main) {
  detail::programs()[detail::lower(dos_name)] = main;
}

bool program_registered(const std::string& dos_name) {
  return detail::programs().contains(detail::lower(dos_name));
}

std::vector<std::string> registered_programs() {
  std::vector<std::string> names;
  for (const auto& [name, main] : detail::programs()) names.push_back(name);
  return names;
}

void register_program_state(void* bytes, std::size_t size) {
  detail::add_owned_block(bytes, size);
}

int running_program_id() {
  return detail::g_running.empty() ? 0 : detail::g_running.back().id;
}

std::string running_program_name() {
  return detail::g_running.empty() ? std::string() : detail::g_running.back().dos_name;
}

std::optional<int> run_program(const std::string& dos_name) {
  return detail::run_child(dos_name);
}

}  // namespace one_process

namespace dos {

std::optional<int> exec(const std::string& name) {
  return detail::run_child(name);
}

void exit_program(int code) {
  std::fflush(nullptr);
  // A program runs inside run_entry; outside any program (the host) an exit ends the process.
  if (detail::g_running.empty()) std::exit(code);
  throw detail::ProgramExit{code};
}

}  // namespace dos
}  // namespace pc
