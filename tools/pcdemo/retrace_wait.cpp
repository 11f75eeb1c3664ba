// Waits on the input status port for ten seconds of machine time, frame after frame, as a
// retrace-paced effect does: for measuring what such a wait costs the host.
#include <cstdio>

#include "pc/pc.h"

int main(int argc, char** argv) {
  pc::boot(argc, argv, {.text_only = true, .help = "retrace_wait: ten seconds of retrace waits"});
  const std::int64_t until = pc::machine_ns() + 10'000'000'000;
  long frames = 0;
  while (pc::machine_ns() < until) {
    while (pc::inp(0x3DA) & 1) {
    }
    while (!(pc::inp(0x3DA) & 8)) {
    }
    while (pc::inp(0x3DA) & 1) {
    }
    ++frames;
  }
  std::printf("%ld frames\n", frames);
  return 0;
}
