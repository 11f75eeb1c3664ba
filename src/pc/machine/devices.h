// What a program reaches of its machine besides memory and the clock: the I/O ports and the
// BIOS's software interrupts. A process without a machine has none: ports read FFh (an open
// bus), writes and interrupts do nothing, so no caller has to ask whether there is a machine.
#pragma once

#include <cstdint>

#include "pc/regs.h"

namespace pc::detail {

class Devices {
 public:
  virtual ~Devices() = default;
  virtual std::uint8_t in(std::uint16_t port) = 0;
  virtual void out(std::uint16_t port, std::uint8_t value) = 0;
  virtual void interrupt(int number, REGS& r, SREGS& segs) = 0;
};

// The machine's devices (the VGA and the BIOS), and those of no machine.
Devices& machine_devices();
Devices& no_devices();

}  // namespace pc::detail
