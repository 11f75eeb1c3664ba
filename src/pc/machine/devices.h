// What a program reaches of its machine besides memory: the bus (I/O ports and the BIOS's
// software interrupts) and the machine clock. A process without a machine has an open bus
// (ports read FFh, writes and interrupts do nothing) and a clock stopped at 0 whose waits end
// at once, so no caller has to ask whether there is a machine.
#pragma once

#include <cstdint>

#include "pc/regs.h"

namespace pc::detail {

class Bus {
 public:
  virtual ~Bus() = default;
  virtual std::uint8_t in(std::uint16_t port) = 0;
  virtual void out(std::uint16_t port, std::uint8_t value) = 0;
  virtual void interrupt(int number, REGS& r, SREGS& segs) = 0;
};

class MachineClock {
 public:
  virtual ~MachineClock() = default;
  virtual std::int64_t ns() const = 0;
  virtual double speed() const = 0;
  // Sleeps until the clock reaches virtual_ns; false if the machine was switched off.
  virtual bool sleep_until_unless_off(std::int64_t virtual_ns) const = 0;
};

// The machine's bus and clock, and those of no machine.
Bus& machine_bus();
Bus& open_bus();
const MachineClock& running_clock();
const MachineClock& stopped_clock();

// The VGA's ports and the BIOS, as the machine's bus reaches them.
std::uint8_t vga_in(std::uint16_t port);
void vga_out(std::uint16_t port, std::uint8_t value);
void bios_interrupt(int number, REGS& r, SREGS& segs);

}  // namespace pc::detail
