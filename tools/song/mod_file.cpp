/*
 * Lays a module out as the bytes of a .MOD file by appending to one vector from front to back. The
 * format stores no offsets, so a reader finds each part from the sizes before it, and the order of
 * the pushes is the format itself. Input that does not fit throws, and no partial file comes back.
 */
#include "mod_file.h"

#include <algorithm>
#include <stdexcept>

namespace song {
namespace {

void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
  // Longer text is cut at the width, and text that fills it gets no closing zero.
  for (std::size_t i = 0; i < width; ++i) {
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

// Lengths and loop points are stored in 16-bit big-endian words.
void PutWords(std::vector<std::uint8_t>& out, std::uint32_t bytes) {
  // Halving drops an odd last byte, so sample lengths are rounded up to even first. 13000 bytes
  // become 6500 words, stored as 0x19 0x64.
  const std::uint32_t words = bytes / 2;
  if (words > 0xFFFF) throw std::length_error("sample longer than 131070 bytes");
  out.push_back(static_cast<std::uint8_t>(words >> 8));
  out.push_back(static_cast<std::uint8_t>(words & 0xFF));
}

std::uint32_t PaddedLength(const Sample& s) {
  // 5401 gives 5402. The padding byte after the sample data must agree, or later samples would be
  // read one byte off.
  return static_cast<std::uint32_t>((s.data.size() + 1) & ~std::size_t{1});
}

}  // namespace

std::vector<std::uint8_t> EncodeMod(const Module& module) {
  if (module.samples.size() > kSampleSlots) throw std::length_error("more than 31 samples");
  if (module.orders.empty() || module.orders.size() > mod_layout::kOrderSlots) {
    throw std::length_error("order list must hold 1..128 entries");
  }
  using namespace mod_layout;
  std::vector<std::uint8_t> out;
  PutText(out, module.title, kTitleBytes);
  for (int slot = 0; slot < kSampleSlots; ++slot) {
    if (slot < static_cast<int>(module.samples.size())) {
      const Sample& s = module.samples[slot];
      PutText(out, s.name, kSampleNameBytes);
      PutWords(out, PaddedLength(s));
      out.push_back(0);  // finetune
      out.push_back(std::min<std::uint8_t>(s.volume, 64));
      PutWords(out, s.loopLength ? s.loopStart : 0);
      PutWords(out, s.loopLength ? s.loopLength : 2);  // one word means "no loop"
    } else {
      PutText(out, "", kSampleNameBytes);
      PutWords(out, 0);
      out.push_back(0);
      out.push_back(0);
      PutWords(out, 0);
      PutWords(out, 2);
    }
  }
  out.push_back(static_cast<std::uint8_t>(module.orders.size()));
  out.push_back(127);  // restart byte as ProTracker writes it
  std::uint8_t highest = 0;
  for (int i = 0; i < static_cast<int>(kOrderSlots); ++i) {
    const std::uint8_t order = i < static_cast<int>(module.orders.size()) ? module.orders[i] : 0;
    highest = std::max(highest, order);
    out.push_back(order);
  }
  // `highest` starts at 0, so a module without patterns fails here too.
  if (highest >= module.patterns.size()) throw std::out_of_range("order names a missing pattern");
  PutText(out, "M.K.", kSignatureBytes);
  // The file holds no pattern count: a reader takes it from the highest order entry, so unused
  // patterns below that one are written too.
  for (std::size_t p = 0; p <= highest; ++p) {
    for (const auto& row : module.patterns[p].rows) {
      for (const Cell& c : row) {
        const auto cell = PackCell(c);
        out.insert(out.end(), cell.begin(), cell.end());
      }
    }
  }
  for (const Sample& s : module.samples) {
    for (std::int8_t v : s.data) out.push_back(static_cast<std::uint8_t>(v));
    if (s.data.size() % 2) out.push_back(0);
  }
  return out;
}

}  // namespace song
