/*
 * Hashes the 64000 bytes of video memory in order, and on request writes the same bytes and the
 * palette to a raw file.
 */
#include "frame_dump.h"

#include <cstdio>
#include <cstdlib>

#include "pc/display.h"
#include "pc/memory.h"

namespace torus_test {

std::uint64_t ScreenHash() {
  std::uint64_t h = 14695981039346656037ull;
  const std::uint8_t* p = pc::kVideoMemory.host();
  for (int i = 0; i < 64000; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

void DumpScreen(const std::string& name) {
  const char* dir = std::getenv("TORUS_DUMP_DIR");
  // Without the variable, or when the file cannot be opened, nothing is written and no test fails.
  if (dir == nullptr) return;
  std::FILE* f = std::fopen((std::string(dir) + "/" + name + ".raw").c_str(), "wb");
  if (f == nullptr) return;
  std::fwrite(pc::kVideoMemory.host(), 1, 64000, f);
  const auto dac = pc::dac();
  std::fwrite(dac.data(), 1, dac.size(), f);
  std::fclose(f);
}

}  // namespace torus_test
