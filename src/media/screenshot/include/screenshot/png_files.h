// PNG files of pictures in memory. Files are created exclusively: an existing file is never
// overwritten (the call fails with EEXIST's reason instead).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace screenshot {

// 8-bit red, green, blue rows, top first.
bool write_rgb_png(const std::filesystem::path& path, const std::uint8_t* rgb, int width,
                   int height, std::string& why);
// 32-bit 0xAARRGGBB pixels (ARGB8888), with their alpha.
bool write_argb_png(const std::filesystem::path& path, const std::uint32_t* argb, int width,
                    int height, std::string& why);
// One byte per pixel indexing `palette` (256 entries of 8-bit red, green, blue): an indexed file.
bool write_indexed_png(const std::filesystem::path& path, const std::uint8_t* indices, int width,
                       int height, const std::uint8_t* palette, std::string& why);

// Any PNG file as 0xAARRGGBB pixels; false when it cannot be read.
bool read_argb_png(const std::filesystem::path& path, std::vector<std::uint32_t>& argb, int& width,
                   int& height);

}  // namespace screenshot
