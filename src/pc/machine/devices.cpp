// The machine's devices, and the open bus of a process without a machine.
#include "machine/devices.h"

#include "bios/interrupts.h"
#include "hardware/vga_ports.h"

namespace pc::detail {

namespace {

class MachineDevices final : public Devices {
 public:
  std::uint8_t in(std::uint16_t port) override { return vga_in(port); }
  void out(std::uint16_t port, std::uint8_t value) override { vga_out(port, value); }
  void interrupt(int number, REGS& r, SREGS& segs) override { bios_interrupt(number, r, segs); }
};

class NoDevices final : public Devices {
 public:
  std::uint8_t in(std::uint16_t) override { return 0xFF; }  // nothing answers: all ones
  void out(std::uint16_t, std::uint8_t) override {}
  void interrupt(int, REGS&, SREGS&) override {}
};

}  // namespace

Devices& machine_devices() {
  static MachineDevices devices;
  return devices;
}
Devices& no_devices() {
  static NoDevices devices;
  return devices;
}

}  // namespace pc::detail
