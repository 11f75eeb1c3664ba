// The letterboxed picture computed on the CPU, with the same two steps the GPU renderer takes
// (nearest-neighbour up by whole factors, then a bilinear scale into the letterbox) in one pass
// from the 320 x 200 colours straight into the window's pixels: each window row picks or blends
// two VGA rows, each scaled across once into a line kept while the rows below still need it.
// The sharp step makes most taps fall inside one VGA pixel, where there is nothing to blend; at
// whole factors (1600 x 1200) nothing is blended at all. Only the part of the letterbox that
// shows pixels which changed since the last image is written again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "presenter.h"

namespace host {

class SmoothPicture {
 public:
  // A rectangle of the letterbox, in its own pixels (0, 0 is its top-left corner).
  struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    // The smallest area holding both.
    Area joined(const Area& other) const;
    friend bool operator==(const Area&, const Area&) = default;
  };

  // Taps for this letterbox. Returns whether anything changed (then all of it is to be written).
  bool layout(const Letterbox& box);
  // The image to write from now on: 320 x 200 indices through `colours` (32-bit pixels).
  // Returns the part of the letterbox where its pixels differ from those of the image set before
  // it: all of it after a new layout, for other colours, or for the first image.
  Area set_image(const std::array<std::uint8_t, 64000>& indices,
                 const std::array<std::uint32_t, 256>& colours);
  Area whole() const { return {0, 0, box_.width, box_.height}; }

  // The letterbox's pixels into `pixels` (its top-left corner), rows `pitch` bytes apart: all
  // of them, or those of `area` only.
  void write(void* pixels, int pitch) { write(pixels, pitch, whole()); }
  void write(void* pixels, int pitch, Area area);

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
  // A VGA row scaled across, for the columns being written.
  struct Line {
    int row = -1;
    std::vector<std::uint32_t> pixels;
  };
  const std::uint32_t* line(int row, int other, int x0, int x1);
  // The output span [first, last) whose taps read any of the VGA pixels [from, to].
  static void reach(const std::vector<Tap>& taps, int from, int to, int& first, int& last);

  Letterbox box_{};
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  bool replicates_ = false;  // every column's tap unweighted, each VGA pixel box_.scale_x wide
  std::array<std::uint8_t, 64000> indices_{};
  std::array<std::uint32_t, 256> colours_{};
  bool has_image_ = false;
  std::array<Line, 2> lines_;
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
