/*
 * Filters a module's leading title bytes into showable text, reading a shorter file only as far as
 * it goes.
 */
#include "song_title.h"

#include <algorithm>

namespace bramblix {

std::string module_title(std::span<const std::uint8_t> file) {
  constexpr std::size_t kTitleBytes = 20;
  std::string title;
  for (const std::uint8_t byte : file.first(std::min(file.size(), kTitleBytes))) {
    if (byte == 0) break;
    if (byte >= 0x20 && byte < 0x7f) title.push_back(static_cast<char>(byte));
  }
  const auto first = title.find_first_not_of(' ');
  // Nothing but spaces, or nothing at all: substr would throw on npos.
  if (first == std::string::npos) return "";
  return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

}  // namespace bramblix
