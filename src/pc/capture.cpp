// The capture: an indexed PNG of the screen and the DAC at each screen event.
#include <cstdio>
#include <string>

#include "machine_state.h"
#include "pc/display.h"
#include "pc/memory.h"
#include "png_image.h"

namespace pc::detail {

void capture_event(const char* event) {
  if (!machine_up() || machine().options.capture_dir.empty()) return;
  const std::uint32_t n = shared().capture_counter.fetch_add(1);
  char number[16];
  std::snprintf(number, sizeof number, "%06u", n);
  const std::string path = machine().options.capture_dir + "/" + number + "-" +
                           machine().program_name + "-" + event + ".png";
  std::string why;
  if (!write_indexed_png(path, kVideoMemory.host(), dac(), why)) {
    static bool reported = false;
    if (!reported) std::fprintf(stderr, "bramblix: capture stopped: %s\n", why.c_str());
    reported = true;
  }
}

}  // namespace pc::detail
