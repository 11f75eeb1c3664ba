// Writing the output file whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picture {

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a reader
// never sees half a file and a failure leaves what was there before. Returns the host's reason
// on failure (no temporary file is left behind), empty on success.
std::string write_replacing(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace picture
