// The host mode of `bramblix` for a program started on its own: no song and no resident player,
// only the machine, its window and its capture, with the program as the only child.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "dos/child_process.h"
#include "files/printable.h"
#include "host/host.h"
#include "machine/boot.h"
#include "usage/usage.h"

namespace host {

namespace {

// Whether `program` is what a program started on its own sets (pc::boot): the full path of the
// program file whose directory holds the bramblix that is this process, not this one itself.
// Anything else came from outside.
bool set_by_a_program(const std::string& program) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path self("/proc/self/exe");
  const fs::path asked(program);
  struct stat status {};
  return !program.empty() && program.front() == '/' &&
         fs::equivalent(asked.parent_path() / "bramblix", self, error) && !error &&
         !fs::equivalent(asked, self, error) && !error && stat(program.c_str(), &status) == 0 &&
         S_ISREG(status.st_mode) && access(program.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<int> program_if_asked(int argc, char** argv) {
  const char* asked = std::getenv(pc::detail::kHostForVariable);
  if (asked == nullptr || *asked == '\0') return std::nullopt;
  const std::string program = asked;
  unsetenv(pc::detail::kHostForVariable);
  if (!set_by_a_program(program)) {
    std::fprintf(stderr,
                 "bramblix: %s is \"%s\", not a program of the show beside bramblix; start "
                 "bramblix without it\n",
                 pc::detail::kHostForVariable, files::printable(program).c_str());
    return 70;
  }
  const std::string name = std::filesystem::path(program).filename().string();

  // The program has read this command line already: it parses.
  pc::Options options;
  CLI::App app{name};
  pc::add_machine_options(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return usage::end_with(app, e);
  }
  std::string why;
  if (!options.capture_dir.empty() && !capture_directory_ready(options.capture_dir, why)) {
    std::fprintf(stderr, "%s: --capture %s: cannot write there (%s)\n", name.c_str(),
                 options.capture_dir.c_str(), why.c_str());
    return 1;
  }
  create_machine(options, name);
  const auto child = pc::dos::spawn_file(program, name);
  if (!child) {
    std::fprintf(stderr, "bramblix: cannot start %s\n", program.c_str());
    return 127;
  }
  return run_until_exit(*child);
}

}  // namespace host
