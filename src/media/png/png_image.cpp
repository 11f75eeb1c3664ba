// The mode 13h screen as an 8-bit indexed PNG (libpng). libpng reports errors by longjmp, so the
// functions that call it keep only trivially destructible locals between setjmp and the calls.
#include "png/png_image.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "pc/display.h"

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

// libpng and zlib allocate the same few blocks (the deflate window, its hash chains and
// buffers, a few hundred KB) for every image. Given back, the C library returns them to the
// system, and faulting them in again for the next capture cost as much as compressing; so
// freed blocks are kept for this thread's next image.
class BlockCache {
 public:
  ~BlockCache() {
    for (Header* block : free_) std::free(block);
  }
  void* allocate(std::size_t size) {
    for (std::size_t i = 0; i < free_.size(); ++i) {
      if (free_[i]->size == size) {
        Header* block = free_[i];
        free_[i] = free_.back();
        free_.pop_back();
        return block + 1;
      }
    }
    auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (block == nullptr) return nullptr;
    block->size = size;
    return block + 1;
  }
  void release(void* p) {
    if (p == nullptr) return;
    Header* block = static_cast<Header*>(p) - 1;
    if (free_.size() < kKept) {
      free_.push_back(block);
    } else {
      std::free(block);
    }
  }

 private:
  struct alignas(16) Header {
    std::size_t size;
  };
  static constexpr std::size_t kKept = 32;
  std::vector<Header*> free_;
};

thread_local BlockCache block_cache;

png_voidp png_allocate(png_structp, png_alloc_size_t size) {
  return block_cache.allocate(size);
}
void png_release(png_structp, png_voidp p) {
  block_cache.release(p);
}

// Writes through stdio, so that a failing write reports the system's reason (disk full, ...).
void on_png_write(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fwrite(data, 1, length, file) != length) {
    png_error(png, errno != 0 ? std::strerror(errno) : "write failed");
  }
}

void on_png_flush(png_structp png) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fflush(file) != 0) png_error(png, errno != 0 ? std::strerror(errno) : "write failed");
}

// Writes the image to an open file; on failure returns false with libpng's reason in `error`.
bool write_png_stream(std::FILE* file, const std::uint8_t* pixels,
                      const std::array<std::uint8_t, 768>& dac, PngError& error) {
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &error, on_png_error,
                                              on_png_warning, nullptr, png_allocate, png_release);
  if (png == nullptr) {
    std::snprintf(error.text, sizeof error.text, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_color palette[256];
  for (int i = 0; i < 256; ++i) {
    palette[i].red = pc::dac_to_8bit(dac[3 * i]);
    palette[i].green = pc::dac_to_8bit(dac[3 * i + 1]);
    palette[i].blue = pc::dac_to_8bit(dac[3 * i + 2]);
  }
  png_set_write_fn(png, file, on_png_write, on_png_flush);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 256);
  // A capture is written at every screen event: the fastest deflate level and no row filters
  // (differences of palette indices do not compress better) make it several times cheaper
  // than the defaults, for files about a sixth larger.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y) png_write_row(png, pixels + y * kWidth);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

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

bool write_indexed_png(const std::string& path, const std::uint8_t* pixels,
                       const std::array<std::uint8_t, 768>& dac, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    why = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  PngError error;
  bool written = write_png_stream(file, pixels, dac, error);
  errno = 0;
  if (std::fclose(file) != 0 && written) {
    written = false;
    std::snprintf(error.text, sizeof error.text, "%s", std::strerror(errno));
  }
  if (!written) {
    why = "cannot write " + path + ": " + error.text;
    std::error_code ignored;  // leave no truncated image behind (but never remove a device)
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
  }
  return written;
}

bool read_indexed_png(const std::string& path, std::array<std::uint8_t, 64000>& pixels,
                      std::array<std::uint8_t, 768>& palette8) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool read = read_png_stream(file, pixels.data(), palette8.data());
  std::fclose(file);
  return read;
}

}  // namespace png
