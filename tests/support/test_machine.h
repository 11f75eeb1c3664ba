// The in-process machine of the benchmarks and fuzz targets: memory, BIOS, ports and clock as a
// program sees them, with no window and no audio device. (The tests use machine_test.h.)
#pragma once

#include "pc/machine.h"
#include "pc/testing.h"

namespace test_machine {

struct MachineSetup {
  double speed = 1.0;    // machine clock against the wall clock
  bool unpaced = false;  // whole-frame copies do not wait for the retrace
};

// Replaces any machine this process had.
inline void Start(const MachineSetup& setup = {}) {
  pc::Options options;
  options.headless = true;
  options.speed = setup.speed;
  options.unpaced = setup.unpaced;
  pc::test::start_machine(options);
}

inline void Stop() {
  pc::test::stop_machine();
}

}  // namespace test_machine
