// Arbitrary bytes as the options file: the parser either accepts them, with sound values, or
// names the fault in printable text. (What the loader writes read back: loader_answers_fuzz.)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "player/vto_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const player::VtoResult parsed = player::parse_vto(text);
  if (!parsed.options) {
    for (const char c : parsed.error) {
      if (c < 0x20 || c == 0x7f) __builtin_trap();  // a fault shown raw on the terminal
    }
    return 0;
  }
  const player::VtoOptions& o = *parsed.options;
  if (o.rate < player::kMinRate || o.rate > player::kMaxRate) __builtin_trap();
  return 0;
}
