// Polling the input status port against the real machine clock. This test runs on its own
// (RUN_SERIAL): it compares the beam with the host's clock, which a busy test machine skews.
// (input_status_test.cpp covers the same loops deterministically, against a fake clock, and
// ports_test.cpp the waits of a fade step on the virtual clock.)
#include <gtest/gtest.h>

#include "machine_test.h"
#include "pc/pc.h"

namespace {

// A slow machine clock (a frame lasts 0.29 s), so the host's scheduling on a busy test machine
// cannot move the beam by more than a line or two while a read returns.
class Ports : public test_machine::MachineTest {
 protected:
  Ports() : MachineTest({.speed = 0.05}) {}
};

// The waits a program makes on 3DAh end where the hardware's would: in the retrace, and at the
// first active line after it.
TEST_F(Ports, PollingWaitsEndOnTheRightLine) {
  for (int round = 0; round < 3; ++round) {
    while (pc::inp(pc::kInputStatusPort) & pc::kStatusDisplayDisabled) {
    }
    while (!(pc::inp(pc::kInputStatusPort) & pc::kStatusVerticalRetrace)) {
    }
    const int retrace_line = pc::beam_at(pc::machine_ns()).line;
    EXPECT_GE(retrace_line, pc::kRetraceFirstLine);
    EXPECT_LE(retrace_line, pc::kRetraceFirstLine + 2 + 63) << "within two milliseconds";
    while (pc::inp(pc::kInputStatusPort) & pc::kStatusDisplayDisabled) {
    }
    const int active_line = pc::beam_at(pc::machine_ns()).line;
    EXPECT_LT(active_line, 64);
  }
}

}  // namespace
