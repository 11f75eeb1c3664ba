// The DAC and the video mode as the programs of the machine left them.
#include "hardware/dac.h"

#include "machine/machine_object.h"
#include "pc/display.h"

namespace pc {

std::uint8_t video_mode() {
  return detail::shared().mode.load();
}

std::array<std::uint8_t, 768> dac() {
  std::array<std::uint8_t, 768> out{};
  for (int i = 0; i < 768; ++i) out[i] = detail::shared().dac[i].load();
  return out;
}

namespace detail {
void load_default_palette() {
  const auto& p = default_vga_palette();
  for (int i = 0; i < 768; ++i) shared().dac[i].store(p[i]);
}
}  // namespace detail

}  // namespace pc
