// The VGA's I/O ports as the programs use them.
//
//   3C8h  DAC write index (read/write). Writing selects the colour register the next three
//         writes to 3C9h fill and restarts at red; reading gives the index back.
//   3C9h  DAC data (write). Red, green, blue of the selected register, 6 bits each (the top two
//         bits are kept but not shown); after blue the index moves to the next register, and
//         after register 255 it wraps to 0.
//   3DAh  Input status #1 (read).
//         bit 0  display disabled: the beam is in the horizontal or the vertical blanking
//         bit 3  vertical retrace
//         other bits read 0 here.
//
// The beam (mode 13h, 70.086 Hz): 449 lines of 800 dots a frame; lines 0..399 are shown, each
// with its last 160 dots in the horizontal blanking; lines 400..448 are the vertical blanking,
// and the vertical retrace takes lines 412 and 413 (about 64 us). A port nothing answers reads
// FFh.
#include "pc/ports.h"

#include "hardware/vga_ports.h"

#include "hardware/input_status.h"
#include "machine/capture.h"
#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/process_state.h"
#include "pc/owner.h"
#include "pc/time.h"

namespace pc {

namespace {

// The machine clock as the 3DAh poll sees it. On the virtual clock, no wall time passes for the
// program at all: the poll's own idea of wall time is machine time, and its sleeps are waits on
// the machine clock, so its answers depend on machine time alone.
class MachinePollClock final : public detail::PollClock {
 public:
  std::int64_t wall_ns() override {
    return detail::virtual_time() ? pc::machine_ns() : detail::wall_ns();
  }
  std::int64_t machine_ns() override { return pc::machine_ns(); }
  double speed() override { return machine_speed(); }
  void sleep_wall_ns(std::int64_t ns) override {
    // Paused, no state of the port can change: the poll sleeps until the resume.
    if (detail::virtual_time() || machine_paused()) {
      sleep_until_machine_ns(pc::machine_ns() + ns);
    } else {
      detail::sleep_wall_ns(ns);
    }
  }
};

void write_dac_data(std::uint8_t value) {
  auto& s = detail::shared();
  const std::uint8_t index = s.dac_write_index.load();
  const std::uint8_t component = s.dac_component.load();
  s.dac[index * 3 + component].store(value);
  if (component < 2) {
    s.dac_component.store(component + 1);
    return;
  }
  s.dac_component.store(0);
  s.dac_write_index.store(static_cast<std::uint8_t>(index + 1));
  if (index == 255) detail::capture_event("dac");
}

}  // namespace

namespace detail {

std::uint8_t vga_in(std::uint16_t port) {
  switch (port) {
    case kInputStatusPort: {
      MachinePollClock clock;
      return read_input_status(process_state().status_poll, clock);
    }
    case kDacWriteIndexPort:
      return shared().dac_write_index.load();
    default:
      return 0xFF;  // nothing answers: an open bus reads all ones
  }
}

void vga_out(std::uint16_t port, std::uint8_t value) {
  auto& s = shared();
  switch (port) {
    case kDacWriteIndexPort:
      s.dac_write_index.store(value);
      s.dac_component.store(0);
      break;
    case kDacDataPort:
      write_dac_data(value);
      break;
    default:
      break;
  }
}

}  // namespace detail

std::uint8_t inp(std::uint16_t port) {
  return detail::machine().devices->in(port);
}

void outp(std::uint16_t port, std::uint8_t value) {
  detail::machine().devices->out(port, value);
}

}  // namespace pc
