// What VESPIN puts into video memory: one half of the picture at a time, then the frame.
#include "fade/vespin.h"
#include "gfx/mcganew.h"

namespace Vespin {

namespace {
constexpr std::uint32_t kHalfBytes = 32000;  // rows 0..99 or 100..199
constexpr std::uint8_t kFrameColour = 192;

void ClearScreen() {
  pc::block_fill(MCGANEW::VGAptr, 0, 64000);
}

void PutPixel(int x, int y) {
  MCGANEW::VGAptr[static_cast<std::uint32_t>(320 * y + x)] = kFrameColour;
}
}  // namespace

void ShowUpperHalf(pc::FarPtr BackBuffer) {
  ClearScreen();
  pc::block_copy(MCGANEW::VGAptr, BackBuffer, kHalfBytes);
}

void ShowLowerHalf(pc::FarPtr BackBuffer) {
  ClearScreen();
  pc::block_copy(MCGANEW::VGAptr + kHalfBytes, BackBuffer + kHalfBytes, kHalfBytes);
}

void DrawFrame() {
  ClearScreen();
  for (int x = 108; x <= 211; ++x) {
    PutPixel(x, 48);
    PutPixel(x, 151);
  }
  for (int y = 48; y <= 151; ++y) {
    PutPixel(108, y);
    PutPixel(212, y);
  }
}

}  // namespace Vespin
