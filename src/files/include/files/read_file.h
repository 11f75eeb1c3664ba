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
// No more than its first `max_bytes`, for a file whose beginning tells all that is wanted of it
// (a picture's header), however large it is.
std::optional<std::string> read_regular_file_start(const std::string& path, std::size_t max_bytes,
                                                   std::string& why);

// Opens `path` with `flags` (O_RDONLY or O_RDWR) only when it is a regular file: without waiting
// for a FIFO's writer or touching a device. The descriptor (blocking, close-on-exec), or -1 with
// errno set (ENOENT for what is there but no regular file, as for a missing one) and the reason
// in `why`.
int open_regular_file(const std::string& path, int flags, std::string& why);

}  // namespace files
