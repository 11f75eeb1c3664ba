// Reading the generated files of the show directory in the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Loads a generated show file whole and decodes little-endian fields from its bytes; a file that
// cannot be opened gives an empty vector, which a size check catches.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::filesystem::path ShowFile(const std::string& name) {
  return std::filesystem::path(BRAMBLIX_SHOW_DIR) / name;
}

inline std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened before its shift because 128 << 24 overflows int; bytes 54, 254, 0, 0
  // give 54 + 254 * 256 = 65078.
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
         static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

// Throws std::out_of_range when either byte lies past the end.
inline std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
