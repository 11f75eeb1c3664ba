// PNG files of pictures in memory: the one writer of every PNG the show makes (the captures, the
// F12 screenshots, golden pictures), and readers for tests and tools. Captures of the mode 13h
// screen are 8-bit indexed (colour type 3) with a 256-entry PLTE made from the DAC with
// (v << 2) | (v >> 4), so PLTE >> 2 gives the DAC back exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace png {

// What a file is for, which decides how it is written.
enum class Purpose {
  // A capture, written at every screen event: the quickest deflate level and no row filters,
  // over an earlier file of the same name.
  kCapture,
  // A picture a person keeps (a screenshot, a golden picture): rows filtered, the default
  // deflate level, colours tagged sRGB; never over an earlier file (the write fails instead).
  kKeep,
};

// One byte per pixel indexing `palette` (256 entries of 8-bit red, green, blue), rows `width`
// bytes long, top first. Returns false, with "cannot write PATH: reason" in `why`, on failure;
// no cut-short file is left behind then.
bool write_indexed(const std::string& path, const std::uint8_t* indices, int width, int height,
                   const std::array<std::uint8_t, 768>& palette, Purpose purpose, std::string& why);
// 8-bit red, green, blue rows, top first.
bool write_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height,
               Purpose purpose, std::string& why);
// 32-bit 0xAARRGGBB pixels (ARGB8888), with their alpha.
bool write_argb(const std::string& path, const std::uint32_t* argb, int width, int height,
                Purpose purpose, std::string& why);

// The capture of the screen: `pixels` (320 x 200 indices, row 0 first) with the palette `dac`
// (6-bit entries).
bool write_indexed_png(const std::string& path, const std::uint8_t* pixels,
                       const std::array<std::uint8_t, 768>& dac, std::string& why);

// Reads a 320 x 200 indexed file back (for tests and tools). Returns false when it is not one.
bool read_indexed_png(const std::string& path, std::array<std::uint8_t, 64000>& pixels,
                      std::array<std::uint8_t, 768>& palette8);

// Any PNG file as 0xAARRGGBB pixels; false when it cannot be read.
bool read_argb_png(const std::string& path, std::vector<std::uint32_t>& argb, int& width,
                   int& height);

}  // namespace png
