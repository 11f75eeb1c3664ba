#include "smooth_picture.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
}  // namespace

std::vector<SmoothPicture::Tap> SmoothPicture::taps(int size, int vga, int factor) {
  std::vector<Tap> result(static_cast<std::size_t>(std::max(size, 0)));
  const std::int64_t sharp = std::int64_t{vga} * factor;
  const std::int64_t twice = 2 * std::int64_t{size};
  for (int i = 0; i < size; ++i) {
    // The centre of output pixel i in sharp pixels, less half a pixel, in 1/(2 * size) units.
    const std::int64_t at = std::max<std::int64_t>(0, (2 * std::int64_t{i} + 1) * sharp - size);
    const std::int64_t left = std::min(at / twice, sharp - 1);
    const std::int64_t right = std::min(left + 1, sharp - 1);
    const auto weight = static_cast<std::uint16_t>(((at % twice) * 256 + size) / twice);
    Tap& tap = result[static_cast<std::size_t>(i)];
    tap.from = static_cast<std::uint16_t>((weight == 256 ? right : left) / factor);
    tap.to = static_cast<std::uint16_t>(right / factor);
    tap.weight = tap.from == tap.to ? 0 : weight;
  }
  return result;
}

bool SmoothPicture::layout(const Letterbox& box) {
  if (box == box_ && !columns_.empty()) return false;
  box_ = box;
  columns_ = taps(box.width, kScreenWidth, box.scale_x);
  rows_ = taps(box.height, kScreenHeight, box.scale_y);
  across_.assign(std::size_t(kScreenHeight) * std::size_t(std::max(box.width, 0)), 0);
  return true;
}

void SmoothPicture::set_image(const std::array<std::uint8_t, 64000>& indices,
                              const std::array<std::uint32_t, 256>& colours) {
  const std::size_t width = columns_.size();
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* row = indices.data() + y * kScreenWidth;
    std::uint32_t* out = across_.data() + std::size_t(y) * width;
    for (std::size_t x = 0; x < width; ++x) {
      const Tap tap = columns_[x];
      const std::uint32_t from = colours[row[tap.from]];
      out[x] = tap.weight == 0 ? from : blend_pixels(from, colours[row[tap.to]], tap.weight);
    }
  }
}

void SmoothPicture::write(void* pixels, int pitch) const {
  const std::size_t width = columns_.size();
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const Tap tap = rows_[y];
    const std::uint32_t* from = across_.data() + tap.from * width;
    if (tap.weight == 0) {
      std::memcpy(out, from, width * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* to = across_.data() + tap.to * width;
    for (std::size_t x = 0; x < width; ++x) out[x] = blend_pixels(from[x], to[x], tap.weight);
  }
}

}  // namespace host
