// The letterbox: a VGA monitor showed 320 x 200 as a 4:3 picture, so the pixels are taller than
// wide (by 6:5), and the two scale factors differ.
#include <algorithm>

#include "presenter.h"

namespace host {

Letterbox letterbox(int output_width, int output_height) {
  Letterbox box;
  if (output_width <= 0 || output_height <= 0) return box;
  // Rounded to the nearest pixel: n * a / b as (2 * n * a + b) / (2 * b).
  if (output_width * 3 > output_height * 4) {  // wider than 4:3: bars left and right
    box.height = output_height;
    box.width = (8 * output_height + 3) / 6;
  } else {  // taller: bars above and below
    box.width = output_width;
    box.height = (6 * output_width + 4) / 8;
  }
  box.x = (output_width - box.width) / 2;
  box.y = (output_height - box.height) / 2;
  box.scale_x = std::max(1, box.width / 320);
  box.scale_y = std::max(1, box.height / 200);
  return box;
}

}  // namespace host
