// Horizontal spans into video memory or a screen buffer. Offsets are 16-bit and wrap inside
// their segment, so a span that runs off a row continues on the next, and one that runs off the
// window comes back at its start: never outside the address space.
#include "gfx/mcganew.h"

namespace MCGANEW {

namespace {
constexpr pc::FarPtr kScreenWindow{0xA000, 0};

// The span's first byte: 320 * y + x in 16-bit arithmetic, added to the base's offset.
pc::FarPtr SpanStart(pc::FarPtr base, std::int16_t x, std::int16_t y) {
  return base + static_cast<std::uint16_t>(320 * static_cast<std::int32_t>(y) + x);
}

// The byte count the string instructions took from a 16-bit length.
std::uint32_t Count(std::int16_t length) {
  return static_cast<std::uint16_t>(length);
}

void FillSpan(pc::FarPtr target, std::uint8_t color, std::int16_t length) {
  for (std::uint32_t k = 0; k < Count(length); ++k) target[k] = color;
}
}  // namespace

void puthorline256(std::int16_t x, std::int16_t y, pc::FarPtr data, std::int16_t length) {
  pc::block_copy(SpanStart(kScreenWindow, x, y), data, Count(length));
}

void puthorlineptr256(std::int16_t x, std::int16_t y, pc::FarPtr data, std::int16_t length,
                      pc::FarPtr screen) {
  pc::block_copy(SpanStart(screen, x, y), data, Count(length));
}

void putcolorline256(std::int16_t x, std::int16_t y, std::uint8_t color, std::int16_t length) {
  FillSpan(SpanStart(kScreenWindow, x, y), color, length);
}

void putcolorlineptr256(std::int16_t x, std::int16_t y, std::uint8_t color, std::int16_t length,
                        pc::FarPtr screen) {
  FillSpan(SpanStart(screen, x, y), color, length);
}

void puthorlinemask256(std::int16_t x, std::int16_t y, pc::FarPtr data, std::int16_t length) {
  const pc::FarPtr target = SpanStart(kScreenWindow, x, y);
  for (std::uint32_t k = 0; k < Count(length); ++k) {
    if (target[k] == 0) target[k] = data[k];
  }
}

}  // namespace MCGANEW
