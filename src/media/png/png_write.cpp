// Writing PNG files: the rows filtered, deflated by zlib into one stream, framed in chunks and
// put in the file with one write. The frame is written here rather than by libpng because a
// capture comes at every screen event: zlib's raw deflate with libdeflate's vectorised Adler-32
// and CRC-32 costs about a fifth less than libpng over zlib's own stream, for the same bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "pc/display.h"
#include "png/png_image.h"

#if defined(BRAMBLIX_PNG_LIBDEFLATE)
#include <libdeflate.h>
#endif

namespace png {
namespace {

#if defined(BRAMBLIX_PNG_LIBDEFLATE)
std::uint32_t adler32_of(const std::uint8_t* data, std::size_t size) {
  return libdeflate_adler32(1, data, size);
}
std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size) {
  return libdeflate_crc32(0, data, size);
}
#else
// zlib's own (the browser build has no libdeflate): the same values, a little slower.
std::uint32_t adler32_of(const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(adler32_z(1, data, size));
}
std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32_z(0, data, size));
}
#endif

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

enum ColourType : std::uint8_t { kRgb = 2, kIndexed = 3, kRgba = 6 };
enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2 };

// A capture takes zlib's fastest level: differences of palette indices do not compress better,
// and level 1 is several times cheaper than the default for files about a sixth larger.
int deflate_level(Purpose purpose) {
  return purpose == Purpose::kCapture ? 1 : Z_DEFAULT_COMPRESSION;
}

// zlib's deflate state for one level, made once per thread: a fresh one allocates and faults in
// a few hundred KB, which for a capture cost about as much as compressing it.
class Deflater {
 public:
  explicit Deflater(int level) {
    ok_ = deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ok_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The raw deflate data of `in`, appended to `out`; false if zlib fails.
  bool deflate_all(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    if (!ok_ || deflateReset(&stream_) != Z_OK) return false;
    const std::size_t start = out.size();
    const auto bound = deflateBound(&stream_, static_cast<uLong>(in.size()));
    out.resize(start + bound);
    stream_.next_in = const_cast<Bytef*>(in.data());
    stream_.avail_in = static_cast<uInt>(in.size());
    stream_.next_out = out.data() + start;
    stream_.avail_out = static_cast<uInt>(bound);
    if (::deflate(&stream_, Z_FINISH) != Z_STREAM_END) return false;
    out.resize(start + stream_.total_out);
    return true;
  }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

Deflater& deflater(int level) {
  thread_local Deflater fastest(1);
  thread_local Deflater standard(Z_DEFAULT_COMPRESSION);
  return level == 1 ? fastest : standard;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
               std::size_t size) {
  put32(out, static_cast<std::uint32_t>(size));
  const std::size_t crc_from = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  put32(out, crc32_of(out.data() + crc_from, out.size() - crc_from));
}

// The filter of a kept picture's row: of none, "sub" and "up", the one whose bytes, read as
// signed, sum to the least (libpng's heuristic); indexed rows stay unfiltered, as PNG advises.
std::uint8_t filter_row(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes,
                        int bpp, std::uint8_t* out) {
  const auto cost = [](std::uint8_t v) { return v < 128 ? v : 256 - v; };
  std::uint64_t none = 0;
  std::uint64_t sub = 0;
  std::uint64_t up = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    const auto left =
        static_cast<std::uint8_t>(i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0);
    none += cost(row[i]);
    sub += cost(static_cast<std::uint8_t>(row[i] - left));
    up += cost(static_cast<std::uint8_t>(row[i] - (above != nullptr ? above[i] : 0)));
  }
  if (none <= sub && none <= up) {
    std::memcpy(out, row, bytes);
    return kNone;
  }
  if (sub <= up) {
    for (std::size_t i = 0; i < bytes; ++i)
      out[i] = static_cast<std::uint8_t>(row[i] -
                                         (i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0));
    return kSub;
  }
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
  return kUp;
}

// The rows as PNG's deflate input: each row after its filter byte.
void filter_rows(const std::uint8_t* pixels, int width, int height, int bpp, bool filtered,
                 std::vector<std::uint8_t>& out) {
  const std::size_t bytes = std::size_t(width) * bpp;
  out.resize((bytes + 1) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + std::size_t(y) * bytes;
    std::uint8_t* to = out.data() + std::size_t(y) * (bytes + 1);
    if (!filtered) {
      to[0] = kNone;
      std::memcpy(to + 1, row, bytes);
    } else {
      to[0] = filter_row(row, y > 0 ? row - bytes : nullptr, bytes, bpp, to + 1);
    }
  }
}

std::string failure(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

// Puts `bytes` into a new file at `path` (or over a plain file there, for a capture, which is
// rewritten at every run). Nothing else is written to: not through a symbolic link, not onto a
// device, a FIFO or a directory. A file cut short is removed. (Captures do not go through the
// files library's writer: it flushes every file to the disk, too slow for a file every frame.)
bool put_file(const std::string& path, const std::vector<std::uint8_t>& bytes, Purpose purpose,
              std::string& why) {
  struct stat there {};
  if (lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
    why = "cannot write " + path + ": it is not a plain file";
    return false;
  }
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK |
                    (purpose == Purpose::kCapture ? 0 : O_EXCL);
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    why =
        errno == ELOOP ? "cannot write " + path + ": it is not a plain file" : failure(path, errno);
    return false;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || ftruncate(fd, 0) != 0) {
    why = "cannot write " + path + ": it is not a plain file";
    close(fd);
    return false;
  }
  int error = 0;
  for (std::size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno != EINTR) {
      error = errno;
    } else if (put == 0) {
      error = EIO;
    }
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return true;
  why = failure(path, error);
  unlink(path.c_str());
  return false;
}

bool write_picture(const std::string& path, const std::uint8_t* pixels, int width, int height,
                   ColourType type, const std::array<std::uint8_t, 768>* palette, Purpose purpose,
                   std::string& why) {
  if (width <= 0 || height <= 0 || width > (1 << 16) || height > (1 << 16)) {
    why = "cannot write " + path + ": a picture of " + std::to_string(width) + " x " +
          std::to_string(height) + " pixels";
    return false;
  }
  const int bpp = type == kRgba ? 4 : type == kRgb ? 3 : 1;
  thread_local std::vector<std::uint8_t> rows;
  thread_local std::vector<std::uint8_t> stream;
  thread_local std::vector<std::uint8_t> file;
  filter_rows(pixels, width, height, bpp, purpose == Purpose::kKeep && type != kIndexed, rows);

  // The zlib stream: its header (deflate, a 32 KiB window, the level's flag), the raw deflate
  // data, and the Adler-32 of the rows, high byte first.
  const int level = deflate_level(purpose);
  stream.assign({0x78, static_cast<std::uint8_t>(level == 1 ? 0x01 : 0x9C)});
  if (!deflater(level).deflate_all(rows, stream)) {
    why = "cannot write " + path + ": the compressor failed (out of memory?)";
    return false;
  }
  put32(stream, adler32_of(rows.data(), rows.size()));

  file.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  std::uint8_t header[13] = {};
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    header[4 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  header[8] = 8;  // bits per sample; compression, filter method and interlace stay 0
  header[9] = type;
  put_chunk(file, "IHDR", header, sizeof header);
  if (purpose == Purpose::kKeep) {
    const std::uint8_t perceptual = 0;
    put_chunk(file, "sRGB", &perceptual, 1);
  }
  if (palette != nullptr) put_chunk(file, "PLTE", palette->data(), palette->size());
  // IDAT in pieces of 8 KiB, as libpng wrote them, so that captures keep the bytes they had.
  constexpr std::size_t kIdatPiece = 8192;
  for (std::size_t at = 0; at < stream.size(); at += kIdatPiece) {
    put_chunk(file, "IDAT", stream.data() + at, std::min(kIdatPiece, stream.size() - at));
  }
  put_chunk(file, "IEND", nullptr, 0);
  return put_file(path, file, purpose, why);
}

}  // namespace

bool write_indexed(const std::string& path, const std::uint8_t* indices, int width, int height,
                   const std::array<std::uint8_t, 768>& palette, Purpose purpose,
                   std::string& why) {
  return write_picture(path, indices, width, height, kIndexed, &palette, purpose, why);
}

bool write_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height,
               Purpose purpose, std::string& why) {
  return write_picture(path, rgb, width, height, kRgb, nullptr, purpose, why);
}

bool write_argb(const std::string& path, const std::uint32_t* argb, int width, int height,
                Purpose purpose, std::string& why) {
  std::vector<std::uint8_t> rgba(std::size_t(std::max(width, 0)) * std::max(height, 0) * 4);
  for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
    rgba[4 * i] = static_cast<std::uint8_t>(argb[i] >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(argb[i]);
    rgba[4 * i + 3] = static_cast<std::uint8_t>(argb[i] >> 24);
  }
  return write_picture(path, rgba.data(), width, height, kRgba, nullptr, purpose, why);
}

bool write_indexed_png(const std::string& path, const std::uint8_t* pixels,
                       const std::array<std::uint8_t, 768>& dac, std::string& why) {
  std::array<std::uint8_t, 768> palette;
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = pc::dac_to_8bit(dac[i]);
  return write_indexed(path, pixels, kScreenWidth, kScreenHeight, palette, Purpose::kCapture, why);
}

}  // namespace png
