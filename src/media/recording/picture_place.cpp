/*
 * Works out where the picture sits in a larger frame, then paints it there as palette indices with
 * bars around it. Both functions share the whole steps in PicturePlace, so indices are repeated
 * and never blended.
 */
#include "picture_place.h"

#include <algorithm>
#include <cstring>

namespace recording {

PicturePlace place_picture(int frame_width, int frame_height) {
  // The largest 4:3 box, then the largest whole steps inside it (as the window's sharp step).
  const int box_width = std::min(frame_width, frame_height * 4 / 3);
  const int box_height = std::min(frame_height, frame_width * 3 / 4);
  PicturePlace place;
  // For 1920 x 1080 the box is 1440 x 1080, the steps 4 and 5, the picture 1280 x 1000, placed at
  // 320, 40.
  place.step_x = std::max(1, box_width / 320);
  place.step_y = std::max(1, box_height / 200);
  // Clearing the lowest bit rounds an odd margin down to even; the right or bottom bar takes the
  // spare pixels.
  place.x = std::max(0, (frame_width - place.width()) / 2) & ~1;
  place.y = std::max(0, (frame_height - place.height()) / 2) & ~1;
  return place;
}

void scale_indices(const unsigned char* pixels, const PicturePlace& place, int frame_width,
                   int frame_height, unsigned char bars, unsigned char* frame, int stride) {
  const auto row_at = [&](int y) { return frame + static_cast<std::ptrdiff_t>(y) * stride; };
  for (int y = 0; y < place.y; ++y) std::memset(row_at(y), bars, frame_width);
  for (int y = place.y + place.height(); y < frame_height; ++y) {
    std::memset(row_at(y), bars, frame_width);
  }
  const int right = place.x + place.width();
  for (int source_y = 0; source_y < 200; ++source_y) {
    unsigned char* row = row_at(place.y + source_y * place.step_y);
    // The bars go into the block's first row before it is copied, so the copies below carry them
    // too. Bytes between frame_width and stride stay untouched.
    std::memset(row, bars, place.x);
    std::memset(row + right, bars, frame_width - right);
    const unsigned char* source = pixels + source_y * 320;
    unsigned char* out = row + place.x;
    for (int x = 0; x < 320; ++x, out += place.step_x) std::memset(out, source[x], place.step_x);
    // The other rows of the block repeat the first.
    for (int i = 1; i < place.step_y; ++i)
      std::memcpy(row_at(place.y + source_y * place.step_y + i), row, frame_width);
  }
}

}  // namespace recording
