#include "reduce_colours.h"

#include <libimagequant.h>

#include <memory>
#include <utility>

namespace picture {
namespace {

struct AttrFree {
  void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct ImageFree {
  void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultFree {
  void operator()(liq_result* r) const { liq_result_destroy(r); }
};

// An 8-bit level as the show shows it: the DAC takes its top six bits and the display widens
// them again, so the file holds the value the screen will have.
std::uint8_t shown_level(std::uint8_t v) {
  const int six = v >> 2;
  return static_cast<std::uint8_t>((six << 2) | (six >> 4));
}

// Puts a black entry at 0: the one the quantizer kept, or else the darkest, made black.
void move_black_first(IndexedScreen& out, int count) {
  int black = -1;
  int darkest = 0;
  for (int i = 0; i < count; ++i) {
    const Rgb c = out.palette[i];
    if (c.r == 0 && c.g == 0 && c.b == 0) black = i;
    const Rgb d = out.palette[darkest];
    if (c.r + c.g + c.b < d.r + d.g + d.b) darkest = i;
  }
  if (black < 0) {
    black = darkest;
    out.palette[black] = Rgb{};
  }
  if (black == 0) return;
  std::swap(out.palette[0], out.palette[black]);
  for (auto& p : out.pixels) {
    if (p == 0) {
      p = static_cast<std::uint8_t>(black);
    } else if (p == black) {
      p = 0;
    }
  }
}

}  // namespace

std::optional<IndexedScreen> reduce_colours(const RgbaImage& screen, const ReduceOptions& options,
                                            std::string& why) {
  std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), options.colours) != LIQ_OK) {
    why = "the quantizer does not take " + std::to_string(options.colours) + " colours";
    return std::nullopt;
  }
  // The VGA DAC has six bits per component: spend no palette entries on the lower two.
  liq_set_min_posterization(attr.get(), 2);
  liq_set_speed(attr.get(), 3);
  std::unique_ptr<liq_image, ImageFree> image(
      liq_image_create_rgba(attr.get(), screen.pixels.data(), screen.width, screen.height, 0));
  if (!image) {
    why = "the quantizer refused the image";
    return std::nullopt;
  }
  if (options.black_first) liq_image_add_fixed_color(image.get(), liq_color{0, 0, 0, 255});
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) {
    why = "the quantizer found no palette";
    return std::nullopt;
  }
  std::unique_ptr<liq_result, ResultFree> result(raw);
  liq_set_dithering_level(result.get(), options.dither ? 1.0f : 0.0f);

  IndexedScreen out;
  out.pixels.resize(static_cast<std::size_t>(screen.width) * screen.height);
  if (liq_write_remapped_image(result.get(), image.get(), out.pixels.data(), out.pixels.size()) !=
      LIQ_OK) {
    why = "the quantizer could not map the pixels";
    return std::nullopt;
  }
  const liq_palette* palette = liq_get_palette(result.get());
  const int count = static_cast<int>(palette->count);
  for (int i = 0; i < count; ++i) {
    const liq_color c = palette->entries[i];
    out.palette[i] = Rgb{shown_level(c.r), shown_level(c.g), shown_level(c.b)};
  }
  if (options.black_first) move_black_first(out, count);
  return out;
}

}  // namespace picture
