// The palettes of VESPIN's fades.
#include "fade/fade_levels.h"
#include "fade/vespin.h"

namespace Vespin {

void PictureFadeStep(pc::FarPtr palette, pc::FarPtr palette2, float j) {
  // The whole palette first, so that only the port writes follow the retrace.
  for (int i = 0; i < 256; ++i) {
    const std::int16_t x = palette[4 * i];
    const std::int16_t y = palette[4 * i + 1];
    const std::int16_t z = palette[4 * i + 2];
    // The source has blue first and the target red first, so the outer two swap. The shift brings
    // 8 bits down to 6: 255 becomes 63, which at level 0.5 gives 31.
    palette2[3 * i] = Scale(static_cast<std::int16_t>(z >> 2), j);
    palette2[3 * i + 1] = Scale(static_cast<std::int16_t>(y >> 2), j);
    palette2[3 * i + 2] = Scale(static_cast<std::int16_t>(x >> 2), j);
  }
  // Leaving any blanking already under way makes the next wait catch a retrace near its start, not
  // its tail.
  DoPageFlipWait();
  DoBeforeDrawWait();
  DoPageFlipWait();
  SetPalette(palette2, 0, 255);
}

void FramePalette(pc::FarPtr palette, float j) {
  for (int i = 0; i < 128; ++i) {
    const std::int16_t a = static_cast<std::int16_t>(i / 2);
    palette[3 * i] = Scale(a, j);
    palette[3 * i + 1] = 0;
    palette[3 * i + 2] = Scale(a, j);
  }
  for (int i = 128; i < 256; ++i) {
    // At 128, a is 63 and c is 0, which continues entry 127; at 255, a is 0 and c is 63.
    const std::int16_t a = static_cast<std::int16_t>((255 - i) / 2);
    const std::int16_t c = static_cast<std::int16_t>((i - 128) / 2);
    palette[3 * i] = Scale(a, j);
    palette[3 * i + 1] = Scale(c, j);
    palette[3 * i + 2] = Scale(a, j);
  }
}

}  // namespace Vespin
