// 8-bit indexed PNG files of the mode 13h screen (colour type 3, a 256-entry PLTE made from the
// DAC with (v << 2) | (v >> 4), so PLTE >> 2 gives the DAC back exactly).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace png {

// Writes `pixels` (320 x 200 indices, row 0 first) with the palette `dac`. Returns false, with
// the reason in `why`, when the file cannot be written.
bool write_indexed_png(const std::string& path, const std::uint8_t* pixels,
                       const std::array<std::uint8_t, 768>& dac, std::string& why);

// Reads such a file back (for tests and tools). Returns false when it is not one.
bool read_indexed_png(const std::string& path, std::array<std::uint8_t, 64000>& pixels,
                      std::array<std::uint8_t, 768>& palette8);

}  // namespace png
