/*
 * Fills rectangles in a pixel buffer, clipped to its edges.
 */
#include "overlay/canvas.h"

#include <algorithm>

namespace overlay {

void Canvas::fill(int x, int y, int w, int h, Argb colour) const {
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width);
  const int y1 = std::min(y + h, height);
  // std::fill needs an ordered range; rows need no such test, as their loop simply runs zero
  // times.
  if (x0 >= x1) return;  // wholly left or right of the buffer
  for (int row = y0; row < y1; ++row) {
    std::fill(pixels + static_cast<long>(row) * pitch + x0,
              pixels + static_cast<long>(row) * pitch + x1, colour);
  }
}

}  // namespace overlay
