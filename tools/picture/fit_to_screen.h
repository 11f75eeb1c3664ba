// Fitting an image of any size and shape to the show's 4 : 3 screen of 320 x 200 pixels.
#pragma once

#include "image.h"

namespace picture {

enum class Fit {
  kCrop,       // fill the screen, cutting off what sticks out (centred)
  kLetterbox,  // show all of the image, with black bars where it does not reach
};

// The part of the source that is shown and where it lands on the screen, in pixels.
struct Placement {
  double source_x = 0, source_y = 0, source_width = 0, source_height = 0;
  int screen_x = 0, screen_y = 0, screen_width = 0, screen_height = 0;
};

// Where an image of `width` x `height` square pixels goes. The screen's pixels are 5 wide to
// 6 high, so the picture's shape on the monitor is what decides, not its pixel counts.
Placement place_on_screen(int width, int height, Fit fit);

// The screen's 320 x 200 RGBA pixels: the placed part of `image` resampled with a filter
// (in linear light), alpha laid over black, black outside it. Alpha is 255 everywhere.
RgbaImage fit_to_screen(const RgbaImage& image, Fit fit);

}  // namespace picture
