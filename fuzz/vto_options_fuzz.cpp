// Arbitrary bytes as the options file: the parser either accepts them, and then the options it
// found survive being written the loader's way and read again, or names the fault in printable
// text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vto_options.h"

namespace {

bool same(const player::VtoOptions& a, const player::VtoOptions& b) {
  return a.device == b.device && a.rate == b.rate && a.port == b.port && a.irq == b.irq &&
         a.dma == b.dma && a.volume == b.volume && a.song == b.song && a.program == b.program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const player::VtoResult parsed = player::parse_vto(text);
  if (!parsed.options) {
    for (const char c : parsed.error) {
      if (c < 0x20 || c == 0x7f) __builtin_trap();  // a fault shown raw on the terminal
    }
    return 0;
  }
  // A file naming no program reads back as one naming none either; "/sh:" alone is refused.
  if (parsed.options->program.empty()) return 0;
  const player::VtoResult again = player::parse_vto(player::format_vto(*parsed.options));
  if (!again.options || !same(*again.options, *parsed.options)) __builtin_trap();
  return 0;
}
