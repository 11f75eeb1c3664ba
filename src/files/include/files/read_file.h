// Reading a file a user hands us: regular files only, and no more than their format can need,
// so a directory, a device or an endless stream is refused instead of read until memory runs out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace files {

inline constexpr std::size_t kMaxSongBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxOptionsBytes = std::size_t{64} << 10;

// The whole file, or nothing with the reason in `why` ("is a directory", "is larger than ...").
std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes,
                                             std::string& why);

}  // namespace files
