#include "load_image.h"

#include <stb_image.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

// Shared memory that a forked child fills and the parent reads after it has ended.
class SharedBlock {
 public:
  explicit SharedBlock(std::size_t size) : size_(size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    data_ = p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
  }
  ~SharedBlock() {
    if (data_) munmap(data_, size_);
  }
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;
  std::uint8_t* data() const { return data_; }

 private:
  std::size_t size_;
  std::uint8_t* data_;
};

constexpr std::size_t kReasonBytes = 256;

// Child side: decodes into `out` (RGBA, then the decoder's reason for a failure) and ends.
[[noreturn]] void decode_and_exit(const std::string& bytes, int width, int height,
                                  std::uint8_t* out) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* rgba =
      stbi_load_from_memory(data_of(bytes), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  char* reason = reinterpret_cast<char*>(out + size);
  if (!rgba || w != width || h != height) {
    const char* why = rgba ? "its size changed while decoding" : stbi_failure_reason();
    std::strncpy(reason, why ? why : "unknown", kReasonBytes - 1);
    _exit(1);
  }
  std::memcpy(out, rgba, size);
  _exit(0);
}

}  // namespace

std::variant<RgbaImage, LoadError> load_image(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
    return LoadError{"is not a file; name an image file"};
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    return LoadError{std::string("cannot be read (") + std::strerror(errno) +
                     "); check the name and that you may read the file"};
  }
  std::string bytes;
  char chunk[65536];
  std::size_t n = 0;
  while (bytes.size() <= kMaxFileBytes && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    bytes.append(chunk, n);
  }
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  std::fclose(f);
  if (failed) {
    return LoadError{std::string("cannot be read to its end (") + std::strerror(error) +
                     "); copy it again and retry"};
  }
  if (bytes.size() > kMaxFileBytes) {
    return LoadError{"is larger than 1 GiB, more than any image this tool reads; scale it down"};
  }
  if (bytes.empty()) return LoadError{"is empty; it holds no image"};

  const std::string format = format_of(bytes);
  if (format.empty()) {
    return LoadError{"is not a PNG, JPEG, BMP or GIF image; save it in one of these formats"};
  }
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data_of(bytes), static_cast<int>(bytes.size()), &width, &height,
                             &channels) ||
      width <= 0 || height <= 0) {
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

  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  SharedBlock shared(size + kReasonBytes);
  if (!shared.data()) return LoadError{"is too large to decode in the memory available"};
  const pid_t child = fork();
  if (child < 0) return LoadError{std::string("cannot be decoded: ") + std::strerror(errno)};
  if (child == 0) decode_and_exit(bytes, width, height, shared.data());

  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    return LoadError{"made the " + format + " decoder crash (signal " +
                     std::to_string(WTERMSIG(status)) +
                     "); the file is damaged, save it again from your image editor"};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const char* reason = reinterpret_cast<const char*>(shared.data() + size);
    const std::string why(reason, strnlen(reason, kReasonBytes));
    if (format == "BMP" && why == "BMP RLE") {
      return LoadError{
          "is a compressed (RLE) BMP, which this tool does not read; save it "
          "uncompressed or as PNG"};
    }
    return LoadError{"cannot be decoded as " + format + " (" + why +
                     "); the file is damaged or not what its name says"};
  }
  RgbaImage image{width, height, {}};
  image.pixels.assign(shared.data(), shared.data() + size);
  return image;
}

}  // namespace picture
