// Creating the machine's shared memory object, or mapping the one a parent handed on.
#include "machine/machine_object.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "hardware/address_space.h"
#include "hardware/dac.h"
#include "machine/clock.h"
#include "pc/dos.h"
#include "process/terminal.h"

namespace pc::detail {

namespace {

constexpr std::size_t page_round(std::size_t n) {
  return (n + 4095) & ~std::size_t{4095};
}

// The state block: from the machine object at `fd`, or (no descriptor) anonymous memory of a
// private machine.
void map_state(ProcessMachine& m) {
  void* p = m.fd >= 0 ? mmap(nullptr, page_round(sizeof(SharedMachine)), PROT_READ | PROT_WRITE,
                             MAP_SHARED, m.fd, kStateOffset)
                      : mmap(nullptr, page_round(sizeof(SharedMachine)), PROT_READ | PROT_WRITE,
                             MAP_SHARED | MAP_ANONYMOUS, -1, 0);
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

// A memory object of the machine's size; -1 with errno set when it cannot be had.
int new_machine_object() {
  const int fd = memfd_create("bramblix-machine", MFD_CLOEXEC);
  if (fd < 0) return -1;
  // A file-size limit smaller than the machine must not kill the program with SIGXFSZ: sizing
  // the memory object then simply fails.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  const int sized = ftruncate(fd, static_cast<off_t>(kMachineObjectBytes));
  const int size_error = errno;
  sigaction(SIGXFSZ, &previous, nullptr);
  if (sized == 0) return fd;
  close(fd);
  errno = size_error;
  return -1;
}

// The variable's value as the error lines show it: non-printable bytes escaped, a long value
// cut short.
std::string shown(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) {
    if (c - text == 40) return out + "...";
    const auto byte = static_cast<unsigned char>(*c);
    if (byte >= 0x20 && byte < 0x7f) {
      out += *c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    }
  }
  return out;
}

[[noreturn]] void refuse_descriptor(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_name().c_str(), why.c_str());
  std::exit(70);
}

// The descriptor a machine's variable names: a decimal number, nothing else.
int parse_descriptor(const char* text) {
  int fd = -1;
  const char* end = text + std::strlen(text);
  const auto [rest, error] = std::from_chars(text, end, fd);
  if (*text == '\0' || error != std::errc{} || rest != end || fd < 0) {
    refuse_descriptor(std::string(kMachineFdVariable) + " is \"" + shown(text) +
                      "\", not a descriptor number; start the program on its own without it, or "
                      "from the show's player");
  }
  return fd;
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
  std::fprintf(stderr, "%s: %s: %s\n", program_name().c_str(), what.c_str(), std::strerror(errno));
  std::exit(70);
}

ProcessMachine& machine() {
  return g_machine;
}
bool machine_up() {
  return g_machine.shared != &unplugged_machine();
}

void create_shared(const Options& options, Sharing sharing) {
  int fd = new_machine_object();
  if (fd < 0 && errno == EFBIG && sharing == Sharing::kPrivateIfNeedBe) {
    // The object counts against the file-size limit, anonymous memory does not; only no child
    // can join it, and each starts a machine of its own.
    if (options.verbose) {
      std::fprintf(stderr,
                   "%s: the file-size limit leaves no room for a machine to share; "
                   "running on a private one\n",
                   program_name().c_str());
    }
  } else if (fd < 0 && errno == EFBIG) {
    fail("cannot size the machine's shared memory (" + std::to_string(kMachineObjectBytes / 1024) +
         " KiB) under the file-size limit");
  } else if (fd < 0) {
    fail("cannot create the machine's shared memory");
  }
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
  const std::string& appended = dos::appended_folder();
  if (appended.size() < sizeof s->appended_folder) {
    std::memcpy(s->appended_folder, appended.c_str(), appended.size() + 1);
  }
  s->clock.origin_ns.store(wall_ns());
  s->clock.virtual_time.store(options.virtual_clock ? 1 : 0);
  record_terminal_at_start(*s);
  s->mode.store(0x03);
  map_address_space(fd);
  load_default_palette();
  g_machine.options = options;
}

void attach_shared(const char* fd_text) {
  const int fd = parse_descriptor(fd_text);
  const std::string named = std::string(kMachineFdVariable) + "=" + std::to_string(fd);
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    refuse_descriptor(named + ": no such open descriptor (" + std::strerror(errno) + ")");
  }
  // Mapping a shorter file would end the program with SIGBUS at the first access.
  if (!S_ISREG(status.st_mode) || status.st_size < static_cast<off_t>(kMachineObjectBytes)) {
    refuse_descriptor(named + " is no machine of the show (" +
                      (S_ISREG(status.st_mode) ? std::to_string(status.st_size) + " bytes, not " +
                                                     std::to_string(kMachineObjectBytes)
                                               : std::string("not a memory object")) +
                      ")");
  }
  g_machine.fd = fd;
  g_machine.owner = false;
  map_state(g_machine);
  const SharedMachine& joined = *g_machine.shared;
  if (joined.magic != kMachineMagic) {
    refuse_descriptor(named + " is no machine of the show (it does not start with its mark)");
  }
  if (joined.version != kMachineVersion || joined.layout_bytes != sizeof(SharedMachine)) {
    refuse_descriptor(
        "this program was built from other sources than the one that started it; rebuild the "
        "whole show");
  }
  map_address_space(fd);
  const SharedMachine& s = *g_machine.shared;
  g_machine.options.speed = s.speed;
  g_machine.options.virtual_clock = s.clock.virtual_time.load() != 0;
  g_machine.options.headless = s.headless;
  g_machine.options.unpaced = s.unpaced;
  g_machine.options.verbose = s.verbose;
  const char* appended = s.appended_folder;
  dos::set_appended_folder(std::string(appended, strnlen(appended, sizeof s.appended_folder)));
  if (const char* dir = std::getenv(kCaptureVariable)) g_machine.options.capture_dir = dir;
}

void publish_machine() {
  if (g_machine.fd < 0) {
    unsetenv(kMachineFdVariable);  // a private machine: a child starts its own
    return;
  }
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
  g_machine.parent = 0;
  g_machine.options = Options{};
  init_unplugged(unplugged_machine());  // as found: a switch-off of no machine is forgotten
}

}  // namespace pc::detail
