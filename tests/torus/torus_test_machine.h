// An in-process headless machine for the torus tests; frame copies are not paced.
#pragma once

#include "pc/testing.h"

namespace torus_test {

inline void StartMachine() {
  pc::Options options;
  options.headless = true;
  options.unpaced = true;
  pc::test::start_machine(options);
}

}  // namespace torus_test
