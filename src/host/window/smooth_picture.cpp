/*
 * Turns a 320 x 200 indexed image into letterbox pixels, rewriting as little as it can. The calls
 * go in order: layout builds a table of taps for each axis and drops the held image, set_image
 * stores the new one and returns the area it touches, and write fills an area from the stored
 * state. Until set_image has run after a new layout, write does nothing. Each returned area is
 * relative to the image set before, not to what was last written. Within a write, line scales VGA
 * rows across on demand and blend_rows mixes two of them.
 */
#include "smooth_picture.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// Columns [x0, x1) of a VGA row whose pixels are each `Factor` output pixels wide.
template <int Factor>
void replicate(const std::uint8_t* row, const std::array<std::uint32_t, 256>& colours, int x0,
               int x1, std::uint32_t* out) {
  // x0 may fall inside a VGA pixel, so single steps lead up to a multiple of Factor, from where
  // each colour is looked up once per block. Factor 5 over [3, 12) writes 3 and 4 singly, 5 to 9
  // as a block, then 10 and 11 singly.
  int x = x0;
  for (; x < x1 && x % Factor != 0; ++x) *out++ = colours[row[x / Factor]];
  for (; x + Factor <= x1; x += Factor) {
    const std::uint32_t colour = colours[row[x / Factor]];
    for (int i = 0; i < Factor; ++i) *out++ = colour;
  }
  for (; x < x1; ++x) *out++ = colours[row[x / Factor]];
}

using Replicate = void (*)(const std::uint8_t*, const std::array<std::uint32_t, 256>&, int, int,
                           std::uint32_t*);
// Whole factors up to 6 (1920 pixels across), each with its inner loop unrolled.
constexpr std::array<Replicate, 7> kReplicate = {nullptr,       &replicate<1>, &replicate<2>,
                                                 &replicate<3>, &replicate<4>, &replicate<5>,
                                                 &replicate<6>};

// Rows `a` and `b` mixed per byte into `out`, `weight` 256ths of `b`: blend_pixels, four pixels
// at a time in sixteen-bit lanes (what SSE2 multiplies), the rest one by one.
void blend_rows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
                std::uint32_t* out, std::size_t width) {
  using Bytes = std::uint8_t __attribute__((vector_size(16)));
  using Half = std::uint8_t __attribute__((vector_size(8)));
  using Wide = std::uint16_t __attribute__((vector_size(16)));
  // The two weights add up to 256, so a lane reaches at most 255 * 256 + 128 = 65408 and cannot
  // overflow sixteen bits.
  const Wide keep = Wide{} + static_cast<std::uint16_t>(256 - weight);
  const Wide take = Wide{} + static_cast<std::uint16_t>(weight);
  // Rounds to nearest before the shift by 8, as blend_pixels does, so the last pixels of a row
  // match those done in fours.
  const Wide half = Wide{} + 0x80;
  const auto mix = [&](Half x, Half y) {
    const Wide sum =
        __builtin_convertvector(x, Wide) * keep + __builtin_convertvector(y, Wide) * take + half;
    return __builtin_convertvector(sum >> 8, Half);
  };
  std::size_t x = 0;
  for (; x + 4 <= width; x += 4) {
    Bytes va;
    Bytes vb;
    std::memcpy(&va, a + x, 16);
    std::memcpy(&vb, b + x, 16);
    const Half low = mix(__builtin_shufflevector(va, va, 0, 1, 2, 3, 4, 5, 6, 7),
                         __builtin_shufflevector(vb, vb, 0, 1, 2, 3, 4, 5, 6, 7));
    const Half high = mix(__builtin_shufflevector(va, va, 8, 9, 10, 11, 12, 13, 14, 15),
                          __builtin_shufflevector(vb, vb, 8, 9, 10, 11, 12, 13, 14, 15));
    const Bytes both =
        __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    std::memcpy(out + x, &both, 16);
  }
  for (; x < width; ++x) out[x] = blend_pixels(a[x], b[x], weight);
}

// The first and last differing byte of two rows, or false when they are the same.
bool row_difference(const std::uint8_t* a, const std::uint8_t* b, int& first, int& last) {
  // The scans below have no bounds check: they stop because this comparison has proved that some
  // byte differs.
  if (std::memcmp(a, b, kScreenWidth) == 0) return false;
  first = 0;
  while (a[first] == b[first]) ++first;
  last = kScreenWidth - 1;
  while (a[last] == b[last]) --last;
  return true;
}

}  // namespace

SmoothPicture::Area SmoothPicture::Area::joined(const Area& other) const {
  // An empty area must not take part in the minimum: {0, 0, 0, 0} joined with {10, 20, 30, 40}
  // would otherwise stretch to the corner as {0, 0, 40, 60}.
  if (empty()) return other;
  if (other.empty()) return *this;
  const int left = std::min(x, other.x);
  const int top = std::min(y, other.y);
  const int right = std::max(x + width, other.x + other.width);
  const int bottom = std::max(y + height, other.y + other.height);
  return {left, top, right - left, bottom - top};
}

// Three output pixels over two VGA pixels at factor 1 give the positions 0, 3 and 7 in sixths: the
// first takes pixel 0 alone, the second mixes 0 and 1 with weight 128, and the third is clamped to
// pixel 1. A size of zero or less gives no taps.
std::vector<SmoothPicture::Tap> SmoothPicture::taps(int size, int vga, int factor) {
  std::vector<Tap> result(static_cast<std::size_t>(std::max(size, 0)));
  const std::int64_t sharp = std::int64_t{vga} * factor;
  const std::int64_t twice = 2 * std::int64_t{size};
  for (int i = 0; i < size; ++i) {
    // The centre of output pixel i in sharp pixels, less half a pixel, in 1/(2 * size) units.
    const std::int64_t at = std::max<std::int64_t>(0, (2 * std::int64_t{i} + 1) * sharp - size);
    const std::int64_t left = std::min(at / twice, sharp - 1);
    const std::int64_t right = std::min(left + 1, sharp - 1);
    // The remainder rounded to 256ths; adding `size`, half the divisor, makes it round to nearest.
    const auto weight = static_cast<std::uint16_t>(((at % twice) * 256 + size) / twice);
    Tap& tap = result[static_cast<std::size_t>(i)];
    // Rounding can reach 256, which means the right pixel alone, so `from` moves there and the
    // weight drops to 0 below.
    tap.from = static_cast<std::uint16_t>((weight == 256 ? right : left) / factor);
    tap.to = static_cast<std::uint16_t>(right / factor);
    // Two sharp pixels inside one VGA pixel have the same colour, so no blend is needed however
    // the weight came out.
    tap.weight = tap.from == tap.to ? 0 : weight;
  }
  return result;
}

bool SmoothPicture::layout(const Letterbox& box) {
  // The test for empty columns lets a first box equal to the default one still build its taps.
  if (box == box_ && !columns_.empty()) return false;
  box_ = box;
  columns_ = taps(box.width, kScreenWidth, box.scale_x);
  rows_ = taps(box.height, kScreenHeight, box.scale_y);
  replicates_ = box.width == kScreenWidth * box.scale_x;
  for (const Tap& tap : columns_) replicates_ = replicates_ && tap.weight == 0;
  has_image_ = false;  // nothing of the last image is where the new taps would put it
  return true;
}

SmoothPicture::Area SmoothPicture::set_image(const std::array<std::uint8_t, 64000>& indices,
                                             const std::array<std::uint32_t, 256>& colours) {
  // A new colour can show anywhere, so the indices are not compared and the whole box is returned.
  if (!has_image_ || colours != colours_) {
    indices_ = indices;
    colours_ = colours;
    has_image_ = true;
    return whole();
  }
  // The VGA pixels that changed: the rows between the first and the last that differ, and the
  // columns between the leftmost and the rightmost difference in any of them.
  int top = kScreenHeight;
  // Stays -1 if no row differs, which is how an unchanged image is told apart below.
  int bottom = -1;
  int left = kScreenWidth;
  int right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    int first = 0;
    int last = 0;
    if (!row_difference(indices.data() + y * kScreenWidth, indices_.data() + y * kScreenWidth,
                        first, last)) {
      continue;
    }
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  indices_ = indices;
  if (bottom < 0) return {};
  int x0 = 0;
  int x1 = 0;
  int y0 = 0;
  int y1 = 0;
  // From VGA pixels to output pixels, taking in the neighbours that blend with a changed pixel.
  reach(columns_, left, right, x0, x1);
  reach(rows_, top, bottom, y0, y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

void SmoothPicture::reach(const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
  first = static_cast<int>(taps.size());
  last = 0;
  for (std::size_t i = 0; i < taps.size(); ++i) {
    const Tap& tap = taps[i];
    // With weight 0 `to` is never read, even where it differs from `from`, so it must not widen
    // the span.
    const int reads_to = tap.weight != 0 ? tap.to : tap.from;
    if (reads_to < from || tap.from > to) continue;
    first = std::min(first, static_cast<int>(i));
    last = static_cast<int>(i) + 1;
  }
  // No tap reads the range: `first` is still the size and `last` 0, which becomes an empty span.
  if (last <= first) first = last = 0;
}

const std::uint32_t* SmoothPicture::line(int row, int other, int x0, int x1) {
  for (Line& line : lines_) {
    if (line.row == row) return line.pixels.data();
  }
  // `other` is the row needed together with this one, so its line is spared. After rows 4 and 5,
  // asking for 6 with 5 as `other` replaces 4. The pointer write holds to the first line therefore
  // stays good while the second is made.
  Line& line = lines_[0].row == other ? lines_[1] : lines_[0];
  line.row = row;
  line.pixels.resize(static_cast<std::size_t>(x1 - x0));
  const std::uint8_t* indices = indices_.data() + row * kScreenWidth;
  std::uint32_t* out = line.pixels.data();
  // Factors beyond the table use the general loop. The null entry for 0 is not reached, since
  // replicates_ would then mean a box of no width, which write turns away.
  if (replicates_ && box_.scale_x < static_cast<int>(kReplicate.size())) {
    kReplicate[static_cast<std::size_t>(box_.scale_x)](indices, colours_, x0, x1, out);
    return out;
  }
  for (int x = x0; x < x1; ++x) {
    const Tap tap = columns_[static_cast<std::size_t>(x)];
    const std::uint32_t from = colours_[indices[tap.from]];
    *out++ = tap.weight == 0 ? from : blend_pixels(from, colours_[indices[tap.to]], tap.weight);
  }
  return line.pixels.data();
}

void SmoothPicture::write(void* pixels, int pitch, Area area) {
  // Clipping to the box keeps x and y valid as indices into columns_ and rows_.
  const int x0 = std::max(area.x, 0);
  const int y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.width, box_.width);
  const int y1 = std::min(area.y + area.height, box_.height);
  if (x1 <= x0 || y1 <= y0 || !has_image_) return;
  for (Line& line : lines_) line.row = -1;  // kept for this area's columns only
  const auto width = static_cast<std::size_t>(x1 - x0);
  for (int y = y0; y < y1; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                 std::size_t(y) * pitch) +
                x0;
    const Tap tap = rows_[static_cast<std::size_t>(y)];
    // Without a blend there is no second row to spare, and -1 says so.
    const std::uint32_t* from = line(tap.from, tap.weight != 0 ? tap.to : -1, x0, x1);
    if (tap.weight == 0) {
      std::memcpy(out, from, width * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* to = line(tap.to, tap.from, x0, x1);
    blend_rows(from, to, tap.weight, out, width);
  }
}

}  // namespace host
