// Draws ORBIKA frames from the show's first frame on, for counting instructions a frame:
//   valgrind --tool=callgrind --toggle-collect='Orbika::DrawFrame()' torus_frames 100
// then divide the collected total by the number of frames.
#include <cstdio>
#include <cstdlib>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/testing.h"
#include "torus/orbika.h"

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 100;
  if (frames < 0) {
    std::fputs("torus_frames: the number of frames must not be negative\n", stderr);
    return 2;
  }
  pc::Options options;
  options.headless = true;
  options.unpaced = true;
  pc::test::start_machine(options);
  pc::set_heap_size(65536);
  Orbika::BuildScene();
  Orbika::InitDisplay();
  for (int i = 0; i < frames; ++i) Orbika::DrawFrame();
  return 0;
}
