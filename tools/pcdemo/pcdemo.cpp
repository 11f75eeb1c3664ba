// Draws a test card into video memory through a far pointer, loads a palette through the video
// BIOS, holds it for three seconds of machine time (or until a key), and goes back to text mode.
#include <cmath>

#include "pc/pc.h"

namespace {

void set_mode(std::uint8_t mode) {
  pc::REGS r{};
  r.h.ah = 0x00;
  r.h.al = mode;
  pc::int86(0x10, &r, &r);
}

// Eight bands of 32 colours: each band ramps one hue from dark to bright.
void load_palette() {
  pc::LocalBytes table(768);
  static constexpr int kHues[8][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 0, 0}};
  for (int i = 0; i < 256; ++i) {
    const int level = (i % 32) * 2 + 1;
    for (int c = 0; c < 3; ++c)
      table[i * 3 + c] = static_cast<std::uint8_t>(kHues[i / 32][c] * level);
  }
  pc::REGS r{};
  pc::SREGS s{};
  r.x.ax = 0x1012;
  r.x.bx = 0;
  r.x.cx = 256;
  s.es = table.far().seg;
  r.x.dx = table.far().off;
  pc::int86x(0x10, &r, &r, &s);
}

// Concentric rings over vertical colour bands, and a white frame at the screen's edge.
void draw(pc::FarPtr screen) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double d = std::hypot(x - 160.0, (y - 100.0) * 1.2);
      const int band = x / 40;
      const int shade = (static_cast<int>(d) / 2) % 32;
      screen[static_cast<std::uint32_t>(y * 320 + x)] =
          static_cast<std::uint8_t>(band * 32 + shade);
    }
  }
  for (int x = 0; x < 320; ++x) screen[x] = screen[199 * 320 + x] = 6 * 32 + 31;
  for (int y = 0; y < 200; ++y) screen[y * 320] = screen[y * 320 + 319] = 6 * 32 + 31;
}

}  // namespace

int main(int argc, char** argv) {
  pc::boot(argc, argv, {.help = "pcdemo: a test card drawn on the stand-in PC"});
  set_mode(0x13);
  load_palette();
  const pc::FarPtr frame = pc::farmalloc(64000);
  draw(frame);
  pc::block_copy(pc::kVideoMemory, frame, 64000);
  const std::int64_t until = pc::machine_ns() + 3'000'000'000;
  while (pc::machine_ns() < until && !pc::console::key_pressed()) pc::delay(10);
  set_mode(0x03);
  return 0;
}
