/*
 * Copies video memory under a sequence count, retrying when a whole-frame copy overlapped the
 * read, then adds the DAC and the mode.
 */
#include "screen_snapshot.h"

#include <atomic>
#include <cstring>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "pc/display.h"
#include "pc/memory.h"

namespace host {

using namespace pc::detail;

void snapshot(media::ScreenImage& image) {
  auto& s = shared();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // Odd while a copy is being written: 6 before and after accepts the pixels, 6 then 8 tries
    // again.
    const std::uint32_t before = s.frame_copy_seq.load();
    if (before & 1u) {
      sleep_wall_ns(20'000);
      continue;
    }
    std::memcpy(image.pixels.data(), pc::kVideoMemory.host(), image.pixels.size());
    std::atomic_thread_fence(std::memory_order_acquire);  // the copy is read before the check
    if (s.frame_copy_seq.load() == before) break;
  }
  image.dac = pc::dac();
  image.graphics = s.mode.load() == 0x13;
}

}  // namespace host
