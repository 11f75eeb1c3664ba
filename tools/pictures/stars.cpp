#include "art.h"
#include "noise.h"

namespace pictures {

void Stars(Picture& picture, int first, int count, int top, int bottom, int number, unsigned seed) {
  Scatter scatter(seed);
  for (int i = 0; i < number; ++i) {
    const int x = scatter.Below(kWidth);
    const int y = top + scatter.Below(bottom - top);
    // Most stars are faint; a few bright ones get a small cross.
    const double u = scatter.Unit();
    const int level = static_cast<int>(u * u * u * (count - 1));
    picture.Set(x, y, first + level);
    if (level > count * 3 / 4) {
      const int glint = first + level / 2;
      picture.Set(x - 1, y, glint);
      picture.Set(x + 1, y, glint);
      picture.Set(x, y - 1, glint);
      picture.Set(x, y + 1, glint);
    }
  }
}

}  // namespace pictures
