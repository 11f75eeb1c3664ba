#include "screen_snapshot.h"

#include <atomic>
#include <cstring>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "pc/display.h"
#include "pc/host.h"
#include "pc/memory.h"

namespace pc {

using namespace detail;

void snapshot(ScreenImage& image) {
  auto& s = shared();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::uint32_t before = s.frame_copy_seq.load();
    if (before & 1u) {
      sleep_wall_ns(20'000);
      continue;
    }
    std::memcpy(image.pixels.data(), kVideoMemory.host(), image.pixels.size());
    std::atomic_thread_fence(std::memory_order_acquire);  // the copy is read before the check
    if (s.frame_copy_seq.load() == before) break;
  }
  image.dac = dac();
  image.graphics = s.mode.load() == 0x13;
}

void grab_display(std::uint8_t* pixels, std::uint8_t* dac) {
  static ScreenImage image;  // the host's main thread is the only one that grabs
  snapshot(image);
  if (!image.graphics) {
    // A text mode shows no picture of ours: black, as the window shows it.
    std::memset(pixels, 0, image.pixels.size());
    std::memset(dac, 0, image.dac.size());
    return;
  }
  std::memcpy(pixels, image.pixels.data(), image.pixels.size());
  std::memcpy(dac, image.dac.data(), image.dac.size());
}

}  // namespace pc
