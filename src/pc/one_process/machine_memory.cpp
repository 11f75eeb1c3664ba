// The machine in ordinary memory: the state block and the one address space that every program of
// the machine shares (video memory and the resident area are simply parts of it).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "hardware/address_space.h"
#include "hardware/dac.h"
#include "machine/clock.h"
#include "machine/machine_object.h"
#include "process/terminal.h"

namespace pc::detail {

std::uint8_t* g_memory = nullptr;

namespace {

ProcessMachine g_machine;
std::unique_ptr<SharedMachine> g_state;

void init_unplugged(SharedMachine& s) {
  s.~SharedMachine();
  new (&s) SharedMachine{};
  s.speed = 1.0;
  s.mode.store(0x03);
}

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

void map_address_space(int) {
  // Zeroed, as a fresh process's memory is.
  g_memory = static_cast<std::uint8_t*>(std::calloc(kAddressSpaceMapped, 1));
  if (g_memory == nullptr) fail("cannot reserve the address space");
}

void unmap_address_space() {
  std::free(g_memory);
  g_memory = nullptr;
}

void create_shared(const Options& options, Sharing) {
  g_state = std::make_unique<SharedMachine>();
  SharedMachine* s = g_state.get();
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
  g_machine.fd = -1;
  g_machine.owner = true;
  g_machine.shared = s;
  g_machine.devices = &machine_devices();
  g_machine.clock = &running_clock();
  g_machine.options = options;
  map_address_space(-1);
  load_default_palette();
}

// A program of this machine joins it by running in it: there is nothing to attach.
void attach_shared(const char*) {}
void publish_machine() {}

void close_machine() {
  if (!machine_up()) return;
  unmap_address_space();
  g_state.reset();
  g_machine.shared = &unplugged_machine();
  g_machine.devices = &no_devices();
  g_machine.clock = &stopped_clock();
  g_machine.owner = false;
  g_machine.parent = 0;
  g_machine.options = Options{};
  init_unplugged(unplugged_machine());
}

}  // namespace pc::detail
