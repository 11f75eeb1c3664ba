// Reading the user's image: PNG, JPEG, BMP or GIF (its first frame), of bounded size.
#pragma once

#include <string>
#include <variant>

#include "image.h"

namespace picture {

// Largest image read: a side of at most this many pixels, and at most kMaxPixels in all. Bigger
// ones are refused from their header, before any pixel is decoded.
inline constexpr int kMaxSide = 16384;
inline constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// Why a file could not be read, as the end of a sentence that starts with its name.
struct LoadError {
  std::string what;
};

// Decodes `path` into RGBA. The decoder runs in a child process, so a file that makes it crash
// gives an error here instead of ending the program.
std::variant<RgbaImage, LoadError> load_image(const std::string& path);

}  // namespace picture
