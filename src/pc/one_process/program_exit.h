// A program's exit on its way up its stack to its entry. Deliberately no std::exception: the
// programs' code never catches it by accident.
#pragma once

#include <optional>
#include <string>

namespace pc::detail {

struct ProgramExit {
  int code;
};

// Runs the program that the DOS lookup finds under `name` as the running program's child.
std::optional<int> run_child(const std::string& name);

}  // namespace pc::detail
