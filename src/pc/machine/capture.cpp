// Screen events handed to the host through the machine's capture slot: this side copies the
// screen and the DAC into the slot and waits until the host has copied them out, so the
// pictures are written in the order of the events and show the screen as it was at each.
#include "machine/capture.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "machine/pid_lock.h"
#include "pc/display.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc::detail {

namespace {

void hand_to_host(CaptureSlot& slot, const char* event) {
  lock_as_this_process(slot.lock);
  std::snprintf(slot.file_name, sizeof slot.file_name, "%06u-%s-%s.png",
                shared().capture_counter.fetch_add(1), machine().program_name.c_str(), event);
  std::memcpy(slot.pixels, kVideoMemory.host(), sizeof slot.pixels);
  const auto colours = dac();
  std::memcpy(slot.dac, colours.data(), sizeof slot.dac);
  const std::uint32_t request = slot.request.load() + 1;
  slot.request.store(request);
  futex_wake_all(slot.request);
  for (;;) {
    const std::uint32_t taken = slot.taken.load();
    if (taken == request || switched_off() || !slot.served.load()) break;
    futex_wait(slot.taken, taken, 20'000'000);
  }
  unlock(slot.lock);
}

}  // namespace

void capture_event(const char* event) {
  if (machine().options.capture_dir.empty()) return;
  CaptureSlot& slot = shared().capture;
  if (slot.served.load()) hand_to_host(slot, event);
}

}  // namespace pc::detail
