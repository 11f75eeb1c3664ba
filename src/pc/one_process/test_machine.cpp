// The in-process machine of the tests: here simply the machine, with the tests' thread as host.
#include "machine/machine_object.h"
#include "pc/one_process.h"
#include "pc/testing.h"

namespace pc::test {

void start_machine(const Options& options) {
  one_process::create_machine(options, "test");
}

void stop_machine() {
  one_process::destroy_machine();
}

}  // namespace pc::test
