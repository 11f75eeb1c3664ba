// A display frame as a scaled recording's picture: the 320 x 200 indices through the DAC,
// scaled up by whole steps into their place (picture_place.h) of a yuv420p frame in BT.709's
// studio range, the bars black. Each thread that converts has one of its own (the scaler keeps
// state of its own).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ffmpeg_handles.h"
#include "picture_place.h"

namespace recording {

class ScaledPicture {
 public:
  // For frames of width x height; null, with the reason in `why`, when the scaler cannot be had.
  static std::unique_ptr<ScaledPicture> create(int width, int height, std::string& why);

  // `pixels` (64000 indices) through `dac` (6-bit entries) into `target`, of the size given.
  void convert(const std::uint8_t* pixels, const std::uint8_t* dac, AVFrame* target) const;

 private:
  ScaledPicture() = default;
  SwsPtr scaler_;
  PicturePlace place_;
  int width_ = 0;
  int height_ = 0;
  bool bars_ = false;  // the picture leaves bars around it
};

// The DAC's 256 entries as 0xFFRRGGBB words, widened as the display widens them.
std::array<std::uint32_t, 256> argb_palette(const std::uint8_t* dac);

}  // namespace recording
