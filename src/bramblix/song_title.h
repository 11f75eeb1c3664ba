// A ProTracker module's own title: the first 20 bytes of the file, up to the first NUL.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace bramblix {

// The title as it can be shown anywhere (a window title, a terminal): printable ASCII only, the
// rest left out, spaces at either end trimmed. Empty when the module has none.
std::string module_title(std::span<const std::uint8_t> file);

}  // namespace bramblix
