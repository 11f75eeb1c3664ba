// A fixture whose every test runs in a fresh directory of its own, with the machine's test probe
// (tests/pc/probe.cpp, PC_PROBE) at hand to copy in under any name. What the probes leave
// running there, their host killed, is ended with the directory.
#pragma once

#include <filesystem>
#include <string>

#include "fresh_directory.h"

namespace test_support {

class WithProbes : public InFreshDirectory {
 protected:
  void install_probe(const std::string& name) { std::filesystem::copy_file(PC_PROBE, dir_ / name); }
};

}  // namespace test_support
