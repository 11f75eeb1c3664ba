// The picture files as the show reads them: the colour table from offset 54, 256 entries; then
// 200 rows of 320 bytes, bottom row first, from the low 16 bits of the header's pixel offset
// taken as a signed number. Nothing else of the header is read, so whatever else differs from
// that layout shows as wrong colours or noise.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "show_check.h"

namespace bramblix {
namespace {

constexpr std::size_t kHeaderBytes = 54;
constexpr std::size_t kTableAt = 54;
constexpr std::size_t kTableBytes = 256 * 4;
constexpr std::size_t kRowBytes = 320;
constexpr std::size_t kRows = 200;
constexpr std::uint32_t kInfoHeaderBytes = 40;

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::int32_t s32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(u32(b, at));
}
int u16(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8;
}

// An image format the converter reads, by its first bytes; empty when none of them.
std::string image_format(std::span<const std::uint8_t> b) {
  const auto starts = [b](std::string_view magic) {
    return b.size() >= magic.size() && std::memcmp(b.data(), magic.data(), magic.size()) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n")) return "PNG";
  if (starts("\xFF\xD8\xFF")) return "JPEG";
  if (starts("GIF87a") || starts("GIF89a")) return "GIF";
  return "";
}

std::string compression_name(std::uint32_t method) {
  switch (method) {
    case 1:
      return "RLE8-compressed";
    case 2:
      return "RLE4-compressed";
    case 3:
      return "stored with bit fields";
    default:
      return "compressed (method " + std::to_string(method) + ")";
  }
}

struct Fixes {
  std::string convert_this;  // the converter can read the file as it is
  std::string make_again;    // it cannot: start from the image it was made from
};

// The converter never writes over the file it reads: the file is kept under another name and
// the picture made from it.
Fixes fixes_for(const std::string& name, const std::string& extra_option = "") {
  const std::string tool = "./bramblix-picture " + extra_option;
  const std::string kept = name + ".orig";
  return {"Convert it: mv " + name + " " + kept + " && " + tool + kept + " " + name,
          "Make it from your image: " + tool + "IMAGE " + name};
}

// Whether the converter reads a BMP of this layout: the information headers, depths and storage
// its decoder knows (bit fields only for 16 and 32 bits a pixel); never run-length compressed.
bool converter_reads(std::uint32_t info_size, int bits, std::uint32_t compression) {
  const bool header =
      info_size == 12 || info_size == 40 || info_size == 56 || info_size == 108 || info_size == 124;
  const bool depth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  const bool stored = compression == 0 || (compression == 3 && (bits == 16 || bits == 32));
  return header && depth && stored;
}

}  // namespace

std::string missing_picture(const std::string& name, PictureReader reader,
                            const std::string& reason) {
  const std::string what = reason.empty() ? "missing" : "cannot be read (" + reason + ")";
  const std::string consequence = reader == PictureReader::kSequencer
                                      ? "the show will stop there with \"Can't open " + name + "\""
                                      : "the picture fade will end at once with \"Can't open " +
                                            name + "\" and the show goes on to the end picture";
  return name + ": " + what + "; " + consequence + ". " + fixes_for(name).make_again;
}

std::optional<std::string> picture_problem(const std::string& name, std::span<const std::uint8_t> b,
                                           PictureReader reader) {
  const Fixes fix = fixes_for(name);
  const auto line = [&name](const std::string& what, const std::string& how) {
    return name + ": " + what + ". " + how;
  };
  if (const std::string format = image_format(b); !format.empty()) {
    return line("a " + format + " image, not a BMP; the show would show its bytes as noise",
                fix.convert_this);
  }
  if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') {
    return line("not a BMP file; the show would show its bytes as noise", fix.make_again);
  }
  if (b.size() < kHeaderBytes) {
    return line("cut short at " + std::to_string(b.size()) + " bytes, inside its header",
                fix.make_again);
  }

  // What differs from the layout the show reads, and what the show reads instead.
  std::string found, wanted;
  const auto differs = [&found, &wanted](const std::string& is, const std::string& should) {
    found += (found.empty() ? "" : ", ") + is;
    wanted += (wanted.empty() ? "" : ", ") + should;
  };
  const std::uint32_t info_size = u32(b, 14);
  // The oldest header (12 bytes) holds its sizes in 16 bits and knows no compression.
  const bool core = info_size == 12;
  const std::int32_t width = core ? u16(b, 18) : s32(b, 18);
  const std::int32_t height = core ? static_cast<std::int16_t>(u16(b, 20)) : s32(b, 22);
  const int bits = u16(b, core ? 24 : 28);
  const std::uint32_t compression = core ? 0 : u32(b, 30);
  if (info_size != kInfoHeaderBytes) {
    differs("a " + std::to_string(info_size) + "-byte information header", "the 40-byte one");
  }
  const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
  if (width != static_cast<std::int32_t>(kRowBytes) || rows != static_cast<std::int64_t>(kRows)) {
    differs(std::to_string(width) + " x " + std::to_string(rows) + " pixels", "320 x 200");
  }
  if (height < 0) differs("rows stored top first", "bottom first");
  if (bits != 8)
    differs(std::to_string(bits) + " bits per pixel", found.empty() ? "8" : "8 bits per pixel");
  if (compression != 0) differs(compression_name(compression), "uncompressed");
  if (!found.empty()) {
    const bool rle = compression == 1 || compression == 2;
    return line(found + "; the show reads " + wanted,
                converter_reads(info_size, bits, compression) ? fix.convert_this
                : rle ? fix.make_again + " (or save it uncompressed)"
                      : fix.make_again);
  }

  const std::uint32_t pixels_at = u32(b, 10);
  if (pixels_at >= 0x8000) {
    return line("its pixels start at offset " + std::to_string(pixels_at) +
                    "; the show finds them only below 32768",
                fix.convert_this);
  }
  const std::size_t needed = std::max(kTableAt + kTableBytes, pixels_at + kRowBytes * kRows);
  if (b.size() < needed) {
    return line("cut short: " + std::to_string(b.size()) + " of the " + std::to_string(needed) +
                    " bytes the show reads; the rows toward the top would be missing",
                fix.make_again);
  }
  // A shorter colour table: the pixels must not use the entries the show takes from what
  // follows it.
  if (pixels_at < kTableAt + kTableBytes) {
    const std::size_t entries = pixels_at < kTableAt ? 0 : (pixels_at - kTableAt) / 4;
    const auto rows = b.subspan(pixels_at, kRowBytes * kRows);
    const int highest = *std::max_element(rows.begin(), rows.end());
    if (static_cast<std::size_t>(highest) >= entries) {
      return line("its colour table has " + std::to_string(entries) +
                      " entries but its pixels use colour " + std::to_string(highest) +
                      "; the show takes 256 entries from offset 54, so some colours come out "
                      "wrong",
                  fix.convert_this);
    }
  }
  // The DAC drops the low two bits: entries below 4 are black on screen.
  if (reader == PictureReader::kFade && (b[kTableAt] | b[kTableAt + 1] | b[kTableAt + 2]) >= 4) {
    return line(
        "colour 0 is not black; the half of the screen not being shown would be filled "
        "with it",
        fixes_for(name, "--black-first ").convert_this);
  }
  return std::nullopt;
}

}  // namespace bramblix
