// The letterboxed picture computed on the CPU, with the same two steps the GPU renderer takes
// (nearest-neighbour up by whole factors, then a bilinear scale into the letterbox) but straight
// from the 320 x 200 colours, one axis at a time: each of the 200 rows is scaled across once per
// image, and each present only picks or blends two of those rows per window row. The sharp step
// makes most taps fall inside one VGA pixel, where there is nothing to blend.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "presenter.h"

namespace host {

class SmoothPicture {
 public:
  // Taps for this letterbox; the rows scaled across must be made again after a change.
  // Returns whether anything changed.
  bool layout(const Letterbox& box);
  // The image's rows through `colours` (32-bit pixels by index), scaled across to the width.
  void set_image(const std::array<std::uint8_t, 64000>& indices,
                 const std::array<std::uint32_t, 256>& colours);
  // The letterbox's pixels into `pixels` (its top-left corner), rows `pitch` bytes apart.
  void write(void* pixels, int pitch) const;

  // One output pixel's pair of source pixels (VGA columns or rows) and the weight of `to` in
  // 256ths; weight 0 when both are the same.
  struct Tap {
    std::uint16_t from = 0;
    std::uint16_t to = 0;
    std::uint16_t weight = 0;
  };
  // The taps of `size` output pixels over `vga` VGA pixels repeated `factor` times each, sampled
  // at the output pixels' centres with the edges clamped, as a GPU's linear filter does.
  static std::vector<Tap> taps(int size, int vga, int factor);

 private:
  Letterbox box_{};
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<std::uint32_t> across_;  // 200 rows of box_.width pixels
};

// `a` and `b` mixed per byte, `weight` 256ths of `b`.
constexpr std::uint32_t blend_pixels(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  constexpr std::uint32_t kMask = 0x00FF00FFu;
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t even = ((a & kMask) * keep + (b & kMask) * weight + 0x00800080u) >> 8;
  const std::uint32_t odd =
      (((a >> 8) & kMask) * keep + ((b >> 8) & kMask) * weight + 0x00800080u) >> 8;
  return (even & kMask) | ((odd & kMask) << 8);
}

}  // namespace host
