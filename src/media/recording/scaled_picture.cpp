/*
 * Turns palette indices into a yuv420p picture with libswscale. create() works out where the
 * picture lies in the frame and prepares the scaler once; convert() then builds a palette from the
 * DAC for each picture, blackens the frame if there are bars, and scales into the place. The
 * target must be writable and of the size given to create().
 */
#include "scaled_picture.h"

#include <array>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "pc/display.h"

namespace recording {

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 200;
}  // namespace

std::array<std::uint32_t, 256> argb_palette(const std::uint8_t* dac) {
  std::array<std::uint32_t, 256> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Entry 2, for example, comes from bytes 6, 7 and 8 as red, green and blue; the alpha is full.
    palette[i] = 0xFF000000u | static_cast<std::uint32_t>(pc::dac_to_8bit(dac[3 * i]) << 16) |
                 static_cast<std::uint32_t>(pc::dac_to_8bit(dac[3 * i + 1]) << 8) |
                 pc::dac_to_8bit(dac[3 * i + 2]);
  }
  return palette;
}

std::unique_ptr<ScaledPicture> ScaledPicture::create(int width, int height, std::string& why) {
  std::unique_ptr<ScaledPicture> picture(new ScaledPicture);
  picture->width_ = width;
  picture->height_ = height;
  picture->place_ = place_picture(width, height);
  picture->bars_ = picture->place_.width() != width || picture->place_.height() != height;
  // Nearest neighbour by whole steps keeps every pixel a sharp block.
  picture->scaler_.reset(sws_getContext(kWidth, kHeight, AV_PIX_FMT_PAL8, picture->place_.width(),
                                        picture->place_.height(), AV_PIX_FMT_YUV420P, SWS_POINT,
                                        nullptr, nullptr, nullptr));
  if (picture->scaler_ == nullptr) {
    why = "cannot set up the scaler";
    return nullptr;
  }
  // Full range in and studio range out, both by BT.709, as swscale would otherwise use BT.601's
  // coefficients. 1 << 16 is 1.0 in 16.16 fixed point, which leaves contrast and saturation as
  // they are.
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(picture->scaler_.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  return picture;
}

void ScaledPicture::convert(const std::uint8_t* pixels, const std::uint8_t* dac,
                            AVFrame* target) const {
  const std::array<std::uint32_t, 256> palette = argb_palette(dac);
  const std::uint8_t* source[4] = {pixels, reinterpret_cast<const std::uint8_t*>(palette.data()),
                                   nullptr, nullptr};
  const int stride[4] = {kWidth, 0, 0, 0};
  if (bars_) {
    // Black in the studio range the file is tagged with.
    const std::ptrdiff_t linesizes[4] = {target->linesize[0], target->linesize[1],
                                         target->linesize[2], 0};
    av_image_fill_black(target->data, linesizes, AV_PIX_FMT_YUV420P, AVCOL_RANGE_MPEG, width_,
                        height_);
  }
  // The chroma planes have half the width and height, so a place at x 160, y 60 starts at column
  // 80, row 30 there. Halving y before the multiplication keeps the offset on a whole row.
  std::uint8_t* place[4] = {target->data[0] + place_.y * target->linesize[0] + place_.x,
                            target->data[1] + place_.y / 2 * target->linesize[1] + place_.x / 2,
                            target->data[2] + place_.y / 2 * target->linesize[2] + place_.x / 2,
                            nullptr};
  sws_scale(scaler_.get(), source, stride, 0, kHeight, place, target->linesize);
}

}  // namespace recording
