// libpng's simplified interface: no setjmp here, errors come back as its message.
#include "screenshot/png_files.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace screenshot {
namespace {

// Shared by the three writers below. A row stride of 0 tells libpng that rows are tightly packed,
// top to bottom. On false, why holds the reason.
bool write_png(const std::filesystem::path& path, png_uint_32 format, const void* pixels, int width,
               int height, const void* colormap, std::string& why) {
  // "x": created here or not at all, so an earlier file is never replaced.
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (file == nullptr) {
    why = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // The caller's map must hold 256 RGB triples, 768 bytes, however few of them the pixels use.
  if (colormap != nullptr) image.colormap_entries = 256;
  bool written = png_image_write_to_stdio(&image, file, 0, pixels, 0, colormap) != 0;
  if (!written) why = "cannot write " + path.string() + ": " + image.message;
  errno = 0;
  // Closing flushes buffered data, so a full disk may show up only here. The call stands first in
  // the test so that the file is closed even after a failed write, whose own message is then kept.
  if (std::fclose(file) != 0 && written) {
    written = false;
    why = "cannot write " + path.string() + ": " + std::strerror(errno);
  }
  png_image_free(&image);
  // Removal waits until the file is closed. A path that fopen refused has already returned above,
  // so an earlier file is not deleted here.
  if (!written) {
    std::error_code ignored;  // leave no cut-short file behind
    std::filesystem::remove(path, ignored);
  }
  return written;
}

}  // namespace

bool write_rgb_png(const std::filesystem::path& path, const std::uint8_t* rgb, int width,
                   int height, std::string& why) {
  return write_png(path, PNG_FORMAT_RGB, rgb, width, height, nullptr, why);
}

bool write_argb_png(const std::filesystem::path& path, const std::uint32_t* argb, int width,
                    int height, std::string& why) {
  // 0xAARRGGBB in a little-endian word is the bytes blue, green, red, alpha.
  static_assert(std::endian::native == std::endian::little);
  return write_png(path, PNG_FORMAT_BGRA, argb, width, height, nullptr, why);
}

bool write_indexed_png(const std::filesystem::path& path, const std::uint8_t* indices, int width,
                       int height, const std::uint8_t* palette, std::string& why) {
  return write_png(path, PNG_FORMAT_RGB_COLORMAP, indices, width, height, palette, why);
}

bool read_argb_png(const std::filesystem::path& path, std::vector<std::uint32_t>& argb, int& width,
                   int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  image.format = PNG_FORMAT_BGRA;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  // The header alone has been read so far, which is enough to size the buffer: 320 by 200 needs
  // 64000 words. If decoding then fails, width, height and argb have already changed.
  argb.assign(static_cast<std::size_t>(width) * height, 0);
  const bool read = png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

}  // namespace screenshot
