// A program's start-up: joining the machine its parent handed on, or starting one of its own.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/boot.h"
#include "machine/machine_object.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "process/exit_handlers.h"
#include "process/process_table.h"
#include "process/standard_descriptors.h"
#include "usage/decimal.h"
#include "usage/usage.h"

namespace pc {
namespace detail {

namespace {

std::string lower_program_name(const char* argv0) {
  std::string name = std::filesystem::path(argv0 ? argv0 : "program").filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  return name;
}

void apply_heap_setting(std::uint32_t requested) {
  std::uint32_t bytes = requested ? requested : (kHeapEndSegment - kHeapSegment) * 16u;
  if (const char* limit = std::getenv(kHeapLimitVariable)) {
    const auto v = usage::decimal_integer(limit);
    if (v && *v >= 0) bytes = static_cast<std::uint32_t>(std::min<long long>(bytes, *v));
  }
  set_heap_size(bytes);
}

// The pid the spawning process left for this program; 0 when started otherwise.
pid_t take_parent_pid() {
  const char* text = std::getenv(kParentVariable);
  pid_t pid = 0;
  if (text) {
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, pid);
    if (error != std::errc{} || rest != end || pid <= 0) pid = 0;
  }
  unsetenv(kParentVariable);  // for this process alone, not for what it starts by other means
  return pid;
}

void join_parents_machine(const char* fd_text) {
  // A child of the machine: its own command line is not read.
  attach_shared(fd_text);
  register_process();
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The signal only comes if the parent dies from now on: one that died before is seen as a
  // change of parent, here and at every wait afterwards (switched_off).
  machine().parent = take_parent_pid();
  install_exit_handlers();
  // Registered first, then checked: a switch-off either finds this program in the table or is
  // seen here.
  if (switched_off()) std::exit(130);
}

// The window and the capture belong to the host program `bramblix`, next to this one: it is
// started in this process's place with the same command line and runs this program as its
// machine's only child. Returns only when it cannot be started.
void hand_over_to_host(int argc, char** argv) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string host = (self.parent_path() / "bramblix").string();
  if (!ec) {
    setenv(kHostForVariable, self.c_str(), 1);
    std::vector<char*> args(argv, argv + argc);
    std::string arg0 = "bramblix";
    if (args.empty()) args.push_back(nullptr);
    args[0] = arg0.data();
    args.push_back(nullptr);
    std::fflush(nullptr);
    execv(host.c_str(), args.data());
    unsetenv(kHostForVariable);
  }
  std::fprintf(stderr,
               "%s: cannot start %s, which shows the window and writes the capture (%s); "
               "running without them\n",
               machine().program_name.c_str(), host.c_str(),
               std::strerror(ec ? ec.value() : errno));
}

}  // namespace

bool display_available() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace detail

using namespace detail;

void boot(int argc, char** argv, const ProgramSetup& setup) {
  open_standard_descriptors();
  machine().program_name = lower_program_name(argc > 0 ? argv[0] : nullptr);
  apply_heap_setting(setup.heap_bytes);

  if (const char* fd_text = std::getenv(kMachineFdVariable)) {
    join_parents_machine(fd_text);
    return;
  }

  Options opts;
  CLI::App app{setup.help.empty() ? machine().program_name : setup.help};
  add_machine_options(app, opts, setup.text_only ? OptionSet::kTextOnly : OptionSet::kWindowed);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::exit(usage::end_with(app, e));
  }
  const bool shows_window = !setup.text_only && !opts.headless && display_available();
  const bool captures = !setup.text_only && !opts.capture_dir.empty();
  if (shows_window || captures) hand_over_to_host(argc, argv);
  // Alone: a private machine that nobody presents.
  create_shared(opts, Sharing::kPrivateIfNeedBe);
  publish_machine();
  register_process();
  install_exit_handlers();
}

}  // namespace pc
