#include "image_structure.h"

#include <cstdint>

namespace picture {

namespace {

std::uint32_t be32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<unsigned char>(b[at + 3]);
}
std::uint32_t be16(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8 |
         static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
unsigned byte(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]);
}

constexpr const char* kCut = "is cut short: the file ends before its image does; copy it again";

// A PNG is whole once its IEND chunk is: chunk after chunk (length, type, data, CRC) to there.
bool png_whole(const std::string& b) {
  std::size_t at = 8;
  for (;;) {
    if (at + 12 > b.size()) return false;
    const std::uint64_t end = at + 12 + static_cast<std::uint64_t>(be32(b, at));
    if (end > b.size()) return false;
    if (b.compare(at + 4, 4, "IEND") == 0) return true;
    at = static_cast<std::size_t>(end);
  }
}

// A JPEG is whole once its EOI marker is: segment after segment, and after each start of scan
// its entropy-coded data up to the next marker. A byte where a marker belongs is damage, for
// the decoder to judge.
bool jpeg_whole(const std::string& b) {
  std::size_t at = 2;
  for (;;) {
    if (at >= b.size()) return false;
    if (byte(b, at) != 0xFF) return true;
    while (at < b.size() && byte(b, at) == 0xFF) ++at;  // fill bytes
    if (at >= b.size()) return false;
    const unsigned marker = byte(b, at++);
    if (marker == 0xD9) return true;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (at + 2 > b.size() || at + be16(b, at) > b.size()) return false;
    at += be16(b, at);
    if (marker != 0xDA) continue;
    // Entropy-coded data: 0xFF is followed by 0 (a stuffed byte) or a restart marker within it.
    for (;; ++at) {
      if (at + 1 >= b.size()) return false;
      if (byte(b, at) != 0xFF) continue;
      const unsigned next = byte(b, at + 1);
      if (next != 0 && (next < 0xD0 || next > 0xD7) && next != 0xFF) break;
    }
  }
}

}  // namespace

std::string cut_short(const std::string& format, const std::string& bytes) {
  if (format == "PNG" && !png_whole(bytes)) return kCut;
  if (format == "JPEG" && !jpeg_whole(bytes)) return kCut;
  return "";
}

void close_gap_before_pixels(std::string& b) {
  if (b.size() < 54) return;
  const std::uint32_t header = le32(b, 14);
  if (header != 40 && header != 56 && header != 108 && header != 124) return;
  const unsigned bits = byte(b, 28) | byte(b, 29) << 8;
  if (bits > 8 || le32(b, 30) != 0) return;
  const std::uint32_t used = le32(b, 46);
  const std::uint32_t colours = used != 0 ? used : 1u << bits;
  if (colours > 256) return;
  const std::uint32_t table_end = 14 + header + 4 * colours;
  const std::uint32_t pixels = le32(b, 10);
  if (pixels <= table_end || pixels > b.size()) return;
  b.erase(table_end, pixels - table_end);
  for (int i = 0; i < 4; ++i) b[10 + i] = static_cast<char>(table_end >> (8 * i));
}

}  // namespace picture
