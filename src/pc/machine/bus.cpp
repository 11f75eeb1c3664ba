// The machine's bus, and the open bus of a process without a machine.
#include "machine/devices.h"

namespace pc::detail {

namespace {

class MachineBus final : public Bus {
 public:
  std::uint8_t in(std::uint16_t port) override { return vga_in(port); }
  void out(std::uint16_t port, std::uint8_t value) override { vga_out(port, value); }
  void interrupt(int number, REGS& r, SREGS& segs) override { bios_interrupt(number, r, segs); }
};

class OpenBus final : public Bus {
 public:
  std::uint8_t in(std::uint16_t) override { return 0xFF; }  // nothing answers: all ones
  void out(std::uint16_t, std::uint8_t) override {}
  void interrupt(int, REGS&, SREGS&) override {}
};

}  // namespace

Bus& machine_bus() {
  static MachineBus bus;
  return bus;
}
Bus& open_bus() {
  static OpenBus bus;
  return bus;
}

}  // namespace pc::detail
