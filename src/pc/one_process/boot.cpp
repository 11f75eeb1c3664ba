// A program's start-up in a machine of one process: a program that runs here was started by exec
// or by the host, so it joins the machine that is up; its own command line is not read.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "machine/boot.h"
#include "machine/machine_object.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {
namespace detail {

bool display_available() {
  return false;  // the host shows the machine; no program opens a window of its own
}

}  // namespace detail

void boot(int argc, char** argv, const ProgramSetup& setup) {
  std::string name =
      std::filesystem::path(argc > 0 && argv[0] ? argv[0] : "program").filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  detail::machine().program_name = name;
  set_heap_size(setup.heap_bytes ? setup.heap_bytes : (kHeapEndSegment - kHeapSegment) * 16u);
}

}  // namespace pc
