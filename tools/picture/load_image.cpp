#include "load_image.h"

#include <stb_image.h>

#include <sys/stat.h>

#include <cstring>

#include "files/read_file.h"
#include "image_structure.h"
#include "run_in_child.h"

namespace picture {
namespace {

// Files larger than this are not images this tool can take (a 64-megapixel PNG is far smaller).
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// The format named by the file's first bytes; empty when it is none the tool reads. Only these
// four reach the decoder, so its readers of other formats (which accept almost any bytes) never
// see a file.
std::string format_of(const std::string& bytes) {
  const auto starts = [&bytes](std::string_view magic) { return bytes.starts_with(magic); };
  if (starts("\x89PNG\r\n\x1a\n")) return "PNG";
  if (starts("\xFF\xD8\xFF")) return "JPEG";
  if (starts("BM")) return "BMP";
  if (starts("GIF87a") || starts("GIF89a")) return "GIF";
  return "";
}

const stbi_uc* data_of(const std::string& bytes) {
  return reinterpret_cast<const stbi_uc*>(bytes.data());
}

// The longest a decode may take; a 64-megapixel PNG takes a few seconds.
constexpr unsigned kDecodeSeconds = 60;

}  // namespace

std::variant<RgbaImage, LoadError> load_image(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return LoadError{"is not a file; name an image file"};
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxFileBytes) {
      return LoadError{"is larger than 1 GiB, more than any image this tool reads; scale it down"};
    }
  }
  std::string unread;
  auto read = files::read_regular_file(path, kMaxFileBytes, unread);
  if (!read) {
    return LoadError{"cannot be read (" + unread +
                     "); check the name and that you may read the file"};
  }
  std::string& bytes = *read;
  if (bytes.empty()) return LoadError{"is empty; it holds no image"};

  const std::string format = format_of(bytes);
  if (format.empty()) {
    return LoadError{"is not a PNG, JPEG, BMP or GIF image; save it in one of these formats"};
  }
  if (format == "BMP") close_gap_before_pixels(bytes);
  int width = 0, height = 0, channels = 0;
  const bool known = stbi_info_from_memory(data_of(bytes), static_cast<int>(bytes.size()), &width,
                                           &height, &channels) != 0;
  // A BMP stored top row first says so with a negative height.
  if (known && format == "BMP" && height < 0 && height >= -kMaxSide) height = -height;
  if (!known || width <= 0 || height <= 0) {
    const char* why = stbi_failure_reason();
    return LoadError{"starts like a " + format + " file but its header cannot be read (" +
                     (why ? why : "unknown") +
                     "): it is damaged or too large to decode; save it again from your image "
                     "editor"};
  }
  if (width > kMaxSide || height > kMaxSide ||
      static_cast<long long>(width) * height > kMaxPixels) {
    return LoadError{"is " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels, more than this tool reads (" + std::to_string(kMaxSide) +
                     " on a side, 64 megapixels in all); scale it down first"};
  }

  if (const std::string cut = cut_short(format, bytes); !cut.empty()) return LoadError{cut};

  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  ChildOutcome decoded = run_in_child(size, kDecodeSeconds, [&](std::uint8_t* out) -> std::string {
    int w = 0, h = 0, n = 0;
    stbi_uc* rgba =
        stbi_load_from_memory(data_of(bytes), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!rgba) {
      const char* why = stbi_failure_reason();
      return why ? why : "unknown";
    }
    if (w != width || h != height) return "its size changed while decoding";
    std::memcpy(out, rgba, size);
    return "";  // the child ends here: nothing to free
  });
  if (decoded.crashed) {
    return LoadError{"made the " + format + " decoder fail (" + decoded.failure +
                     "); the file is damaged, save it again from your image editor"};
  }
  if (!decoded.ok) {
    if (format == "BMP" && decoded.failure == "BMP RLE") {
      return LoadError{
          "is a compressed (RLE) BMP, which this tool does not read; save it "
          "uncompressed or as PNG"};
    }
    return LoadError{"cannot be decoded as " + format + " (" + decoded.failure +
                     "); the file is damaged or not what its name says"};
  }
  RgbaImage image{width, height, std::move(decoded.bytes)};
  return image;
}

}  // namespace picture
