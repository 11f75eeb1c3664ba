// Text from a file, made safe to show on a terminal: bytes that are not printable ASCII (control
// characters, terminal escapes, anything above 126) are shown as \xNN.
#pragma once

#include <string>
#include <string_view>

namespace files {

inline std::string printable(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      out.push_back(c);
    } else {
      out += "\\x";
      out.push_back(kDigits[byte >> 4]);
      out.push_back(kDigits[byte & 0xf]);
    }
  }
  return out;
}

}  // namespace files
