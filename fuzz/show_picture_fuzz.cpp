// Feeds arbitrary file contents to RUNDALE's picture reading: whatever the header, colour table
// and offsets say, the reads must stay inside the address space and the DAC.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "pc/testing.h"
#include "seq/show_picture.h"

namespace {
std::FILE* g_file = nullptr;  // one scratch file, rewritten for each input
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc::test::start_machine();
  g_file = std::tmpfile();
  return g_file ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::rewind(g_file);
  if (ftruncate(fileno(g_file), 0) != 0) return 0;
  std::fwrite(data, 1, size, g_file);
  std::fflush(g_file);
  std::rewind(g_file);
  Rundale::ReadPicture(g_file);
  return 0;
}
