// Whether a descriptor is a terminal, in a JavaScript host: the C library's answer there is yes
// for the standard streams whatever they are, so a show whose output goes to a file would write
// colours into it. Node tells the truth; a page has no terminal. console.cpp and terminal.cpp
// ask this instead of isatty (see CMakeLists.txt).
#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, js_isatty, (int fd), {
  if (typeof process !== "object" || typeof require !== "function") return 0;
  try {
    return require("tty").isatty(fd) ? 1 : 0;
  } catch (error) {
    return 0;
  }
});
// clang-format on

}  // namespace

extern "C" int pc_host_isatty(int fd) {
  return js_isatty(fd);
}
