// Reading PNG files back (libpng), for tests and tools. libpng reports errors by longjmp, so the
// function that calls it keeps only trivially destructible locals between setjmp and the calls.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "png/png_image.h"

namespace png {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// libpng's error text, kept until the longjmp has landed.
struct PngError {
  char text[200] = "";
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->text, sizeof error->text, "%s", message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Reads a 320 x 200 indexed image from an open file (palette entries beyond those in the file
// are black).
bool read_png_stream(std::FILE* file, std::uint8_t* pixels, std::uint8_t* palette8) {
  PngError error;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, on_png_error, on_png_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_image_width(png, info) != kWidth || png_get_image_height(png, info) != kHeight ||
      png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_PLTE(png, info, &palette, &entries) == 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  std::memset(palette8, 0, 768);
  for (int i = 0; i < entries && i < 256; ++i) {
    palette8[3 * i] = palette[i].red;
    palette8[3 * i + 1] = palette[i].green;
    palette8[3 * i + 2] = palette[i].blue;
  }
  png_set_packing(png);  // 1-, 2- and 4-bit indices become one byte each
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_bytep rows[kHeight];
  for (int y = 0; y < kHeight; ++y) rows[y] = pixels + y * kWidth;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool read_indexed_png(const std::string& path, std::array<std::uint8_t, 64000>& pixels,
                      std::array<std::uint8_t, 768>& palette8) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool read = read_png_stream(file, pixels.data(), palette8.data());
  std::fclose(file);
  return read;
}

bool read_argb_png(const std::string& path, std::vector<std::uint32_t>& argb, int& width,
                   int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // 0xAARRGGBB in a little-endian word is the bytes blue, green, red, alpha.
  image.format = PNG_FORMAT_BGRA;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  argb.assign(static_cast<std::size_t>(width) * height, 0);
  const bool read = png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

}  // namespace png
