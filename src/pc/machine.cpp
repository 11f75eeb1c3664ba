// Creating a machine, joining the machine a parent handed on, and a program's start-up.
#include "pc/machine.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "machine_state.h"
#include "pc/display.h"
#include "pc/memory.h"

namespace pc {
namespace detail {

std::uint8_t* g_memory = nullptr;

namespace {
ProcessMachine g_machine;

constexpr std::size_t page_round(std::size_t n) {
  return (n + 4095) & ~std::size_t{4095};
}
constexpr std::size_t kObjectBytes = kStateOffset + page_round(sizeof(SharedMachine));

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "bramblix: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(70);
}

// Maps the address space: private conventional and upper memory, with video memory and the
// resident area mapped from the machine's shared object at their fixed addresses.
void map_address_space(ProcessMachine& m) {
  void* base = mmap(nullptr, kAddressSpaceMapped, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) fail("cannot reserve the address space");
  auto* bytes = static_cast<std::uint8_t*>(base);
  if (mmap(bytes + kVideoSegment * 16u, kVideoBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED,
           m.fd, kVideoOffset) == MAP_FAILED) {
    fail("cannot map video memory");
  }
  if (mmap(bytes + kResidentSegment * 16u, kResidentBytes, PROT_READ | PROT_WRITE,
           MAP_SHARED | MAP_FIXED, m.fd, kResidentOffset) == MAP_FAILED) {
    fail("cannot map the resident area");
  }
  m.memory = bytes;
  g_memory = bytes;
}

void map_state(ProcessMachine& m) {
  void* p = mmap(nullptr, page_round(sizeof(SharedMachine)), PROT_READ | PROT_WRITE, MAP_SHARED,
                 m.fd, kStateOffset);
  if (p == MAP_FAILED) fail("cannot map the machine state");
  m.shared = static_cast<SharedMachine*>(p);
}

void unmap(ProcessMachine& m) {
  if (m.memory) munmap(m.memory, kAddressSpaceMapped);
  if (m.shared) munmap(m.shared, page_round(sizeof(SharedMachine)));
  if (m.fd >= 0) close(m.fd);
  m.fd = -1;
  m.shared = nullptr;
  m.memory = nullptr;
  m.owner = false;
  m.options = Options{};
  g_memory = nullptr;
}

std::string lower_program_name(const char* argv0) {
  std::string name = std::filesystem::path(argv0 ? argv0 : "program").filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

bool display_available() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

ProcessMachine& machine() {
  return g_machine;
}
bool machine_up() {
  return g_machine.shared != nullptr;
}

void create_shared(const Options& options) {
  int fd = memfd_create("bramblix-machine", 0);
  if (fd < 0) fail("cannot create the machine's shared memory");
  // A file-size limit smaller than the machine must not kill the program with SIGXFSZ: sizing
  // the memory object then simply fails, and the program is told why.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  const int sized = ftruncate(fd, static_cast<off_t>(kObjectBytes));
  sigaction(SIGXFSZ, &previous, nullptr);
  if (sized != 0) fail("cannot size the shared memory");
  g_machine.fd = fd;
  g_machine.owner = true;
  map_state(g_machine);
  auto* s = new (g_machine.shared) SharedMachine{};
  s->magic = kMachineMagic;
  s->version = kMachineVersion;
  s->layout_bytes = sizeof(SharedMachine);
  s->speed = options.speed > 0 ? options.speed : 1.0;
  s->headless = options.headless;
  s->unpaced = options.unpaced;
  s->verbose = options.verbose;
  s->clock_origin_ns = wall_ns();
  record_terminal_at_start(*s);
  s->mode.store(0x03);
  map_address_space(g_machine);
  load_default_palette();
  g_machine.options = options;
}

void attach_shared(int fd) {
  g_machine.fd = fd;
  g_machine.owner = false;
  map_state(g_machine);
  const SharedMachine& joined = *g_machine.shared;
  if (joined.magic != kMachineMagic || joined.version != kMachineVersion ||
      joined.layout_bytes != sizeof(SharedMachine)) {
    std::fprintf(stderr,
                 "bramblix: %s: this program was built from other sources than the one that "
                 "started it; rebuild the whole show\n",
                 program_name().c_str());
    std::exit(70);
  }
  map_address_space(g_machine);
  const SharedMachine& s = *g_machine.shared;
  g_machine.options.speed = s.speed;
  g_machine.options.headless = s.headless;
  g_machine.options.unpaced = s.unpaced;
  g_machine.options.verbose = s.verbose;
  if (const char* dir = std::getenv(kCaptureVariable)) g_machine.options.capture_dir = dir;
}

// Publishes the machine in the environment, so every child of this process joins it.
void publish_machine() {
  int flags = fcntl(g_machine.fd, F_GETFD);
  fcntl(g_machine.fd, F_SETFD, flags & ~FD_CLOEXEC);
  setenv(kMachineFdVariable, std::to_string(g_machine.fd).c_str(), 1);
  if (!g_machine.options.capture_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(g_machine.options.capture_dir, ec);
    auto abs = std::filesystem::absolute(g_machine.options.capture_dir, ec);
    if (!ec) g_machine.options.capture_dir = abs.string();
    setenv(kCaptureVariable, g_machine.options.capture_dir.c_str(), 1);
  } else {
    unsetenv(kCaptureVariable);
  }
}

void apply_heap_setting(std::uint32_t requested) {
  std::uint32_t bytes = requested ? requested : (kHeapEndSegment - kHeapSegment) * 16u;
  if (const char* limit = std::getenv(kHeapLimitVariable)) {
    char* end = nullptr;
    unsigned long v = std::strtoul(limit, &end, 0);
    if (end != limit) bytes = std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(v));
  }
  set_heap_size(bytes);
}

}  // namespace detail

using namespace detail;

void add_machine_options(CLI::App& app, Options& options) {
  app.add_flag("--headless", options.headless, "No window and no audio device");
  // A finite range: the clock's conversions stay exact, and NaN or a speed no show could end
  // at is refused.
  constexpr double kSlowest = 0.01;
  constexpr double kFastest = 1000;
  app.add_option("--speed", options.speed, "Run the machine clock N times faster (0.01 to 1000)")
      ->check([](const std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !(value >= kSlowest && value <= kFastest)) {
          return "speed " + text + " is not a number from 0.01 to 1000";
        }
        return {};
      });
  // A wrong option is one line naming the program, as every other error of the machine.
  app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
    std::string name = failed->get_name();
    name = name.substr(name.rfind('/') + 1);
    return name + ": " + error.what() + " (see --help)\n";
  });
  app.add_flag("--unpaced", options.unpaced, "Whole-frame copies do not wait for the retrace");
  app.add_option("--capture", options.capture_dir, "Write a PNG at each screen event into DIR");
  app.add_flag("--verbose", options.verbose, "Say more about what the machine does");
}

const Options& options() {
  return machine().options;
}
const std::string& program_name() {
  return machine().program_name;
}
bool verbose() {
  return machine().options.verbose;
}

bool switched_off() {
  return machine_up() && shared().switched_off.load() != 0;
}
void switch_off() {
  if (machine_up()) shared().switched_off.store(1);
}

void create_machine(const Options& opts, const std::string& name) {
  // Without a display the host simply opens no window; `headless` keeps the user's choice,
  // which also decides whether the player opens an audio device.
  create_shared(opts);
  machine().program_name = name;
  publish_machine();
  register_process();
  install_exit_handlers();
}

void boot(int argc, char** argv, const ProgramSetup& setup) {
  machine().program_name = lower_program_name(argc > 0 ? argv[0] : nullptr);
  apply_heap_setting(setup.heap_bytes);

  if (const char* fd_text = std::getenv(kMachineFdVariable)) {
    // A child of the machine: its own command line is not read.
    attach_shared(std::atoi(fd_text));
    register_process();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    install_exit_handlers();
    // Registered first, then checked: a switch-off either finds this program in the table or is
    // seen here.
    if (switched_off()) std::exit(130);
    return;
  }

  Options opts;
  CLI::App app{setup.help.empty() ? machine().program_name : setup.help};
  add_machine_options(app, opts);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::exit(app.exit(e));
  }
  const bool show_window = !setup.text_only && !opts.headless && display_available();
  create_shared(opts);
  publish_machine();
  if (!show_window) {
    register_process();
    install_exit_handlers();
    return;
  }
  // This program presents its own machine: the parent process hosts the window, the child
  // runs the program.
  std::fflush(nullptr);
  const pid_t host = getpid();
  pid_t child = fork();
  if (child < 0) fail("cannot start the program's process");
  if (child == 0) {
    register_process();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    install_exit_handlers();
    // A host that died before the parent-death signal was asked for sends none.
    if (getppid() != host || switched_off()) std::exit(130);
    return;
  }
  register_process();
  std::_Exit(host_until_exit(child));
}

namespace test {
void start_machine(const Options& options) {
  stop_machine();
  reset_process_state();
  create_shared(options);
  machine().program_name = "test";
  set_heap_size((kHeapEndSegment - kHeapSegment) * 16u);
}
void stop_machine() {
  remove_far_routine();  // its server thread must not outlive the memory it serves
  if (machine_up()) unmap(machine());
  reset_process_state();
}
}  // namespace test

}  // namespace pc
