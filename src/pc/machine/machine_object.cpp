// Creating the machine's shared memory object, or mapping the one a parent handed on.
#include "machine/machine_object.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "hardware/address_space.h"
#include "hardware/dac.h"
#include "machine/clock.h"
#include "process/terminal.h"

namespace pc::detail {

namespace {

constexpr std::size_t page_round(std::size_t n) {
  return (n + 4095) & ~std::size_t{4095};
}
constexpr std::size_t kObjectBytes = kStateOffset + page_round(sizeof(SharedMachine));

void map_state(ProcessMachine& m) {
  void* p = mmap(nullptr, page_round(sizeof(SharedMachine)), PROT_READ | PROT_WRITE, MAP_SHARED,
                 m.fd, kStateOffset);
  if (p == MAP_FAILED) fail("cannot map the machine state");
  m.shared = static_cast<SharedMachine*>(p);
  m.devices = &machine_devices();
  m.clock = &running_clock();
}

void init_unplugged(SharedMachine& s) {
  s.~SharedMachine();
  new (&s) SharedMachine{};
  s.speed = 1.0;
  s.mode.store(0x03);
}

ProcessMachine g_machine;
}  // namespace

SharedMachine& unplugged_machine() {
  static SharedMachine* const block = [] {
    static SharedMachine s{};
    init_unplugged(s);
    return &s;
  }();
  return *block;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "bramblix: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(70);
}

ProcessMachine& machine() {
  return g_machine;
}
bool machine_up() {
  return g_machine.shared != &unplugged_machine();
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
  s->clock.origin_ns.store(wall_ns());
  s->clock.virtual_time.store(options.virtual_clock ? 1 : 0);
  record_terminal_at_start(*s);
  s->mode.store(0x03);
  map_address_space(fd);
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
  map_address_space(fd);
  const SharedMachine& s = *g_machine.shared;
  g_machine.options.speed = s.speed;
  g_machine.options.virtual_clock = s.clock.virtual_time.load() != 0;
  g_machine.options.headless = s.headless;
  g_machine.options.unpaced = s.unpaced;
  g_machine.options.verbose = s.verbose;
  if (const char* dir = std::getenv(kCaptureVariable)) g_machine.options.capture_dir = dir;
}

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

void close_machine() {
  if (!machine_up()) return;
  unmap_address_space();
  munmap(g_machine.shared, page_round(sizeof(SharedMachine)));
  if (g_machine.fd >= 0) close(g_machine.fd);
  g_machine.fd = -1;
  g_machine.shared = &unplugged_machine();
  g_machine.devices = &no_devices();
  g_machine.clock = &stopped_clock();
  g_machine.owner = false;
  g_machine.options = Options{};
  init_unplugged(unplugged_machine());  // as found: a switch-off of no machine is forgotten
}

}  // namespace pc::detail
