// The panel's layout: text lines of the record and the clocks at the top, the semaphores and
// the DAC as two 16 x 16 grids below them.
#include "overlay/sync_overlay.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "overlay/bitmap_font.h"

namespace overlay {
namespace {

// Alpha 216 of 255, the panel's only translucent colour; fills store it unblended.
constexpr Argb kBackground = argb(0xd8, 0x0a, 0x0e, 0x1c);
constexpr Argb kBorder = argb(0xff, 0x46, 0x5a, 0x82);
constexpr Argb kTitle = argb(0xff, 0xff, 0xc8, 0x50);
constexpr Argb kLabel = argb(0xff, 0x78, 0x9c, 0xc8);
constexpr Argb kValue = argb(0xff, 0xf0, 0xf4, 0xff);
constexpr Argb kSemaphoreOff = argb(0xff, 0x22, 0x2a, 0x3c);
constexpr Argb kSemaphoreOn = argb(0xff, 0x60, 0xff, 0x90);
constexpr Argb kGridBack = argb(0xff, 0x00, 0x00, 0x00);

constexpr int kMargin = 6;
constexpr int kLine = kCellHeight + 1;
constexpr int kGridCell = 5;  // a 4 x 4 cell and a gap
// 16 cells of 5 units plus a closing one make 81, so the backdrop frames the cells on all four
// sides.
constexpr int kGridSize = 16 * kGridCell + 1;
// What the margins and grids leave over: 184 - 12 - 162 = 10.
constexpr int kGridGap = kPanelWidth - 2 * kMargin - 2 * kGridSize;
constexpr int kMaxChars = (kPanelWidth - 2 * kMargin) / kCellWidth;
// Grids are placed from the bottom edge, at 86, while the text flows down from the top; added text
// lines must still end above this.
constexpr int kGridTop = kPanelHeight - kMargin - kGridSize;
constexpr int kDacLeft = kMargin + kGridSize + kGridGap;

// Entries run left to right, then down: with left = 6, n = 37 is column 5, row 2, giving (32, 97).
PanelPoint grid_cell(int left, int n) {
  return {left + 1 + (n % 16) * kGridCell, kGridTop + 1 + (n / 16) * kGridCell};
}

std::uint8_t dac_to_8bit(std::uint8_t v) {
  // Only the low six bits count. Repeating the top two at the bottom spans the whole range: 63
  // becomes 255, 32 becomes 130.
  v &= 63;
  return static_cast<std::uint8_t>(v << 2 | v >> 4);
}

// Draws in panel units: every coordinate times the scale.
struct Painter {
  const Canvas& canvas;
  int scale;

  void fill(int x, int y, int w, int h, Argb colour) const {
    canvas.fill(x * scale, y * scale, w * scale, h * scale, colour);
  }
  int text(int x, int y, std::string_view s, Argb colour) const {
    // Cuts the text to 28 characters, the width between the margins, and divides the returned
    // pixel x back into panel units so that calls can be chained.
    return draw_text(canvas, x * scale, y * scale, s.substr(0, kMaxChars), colour, scale) / scale;
  }
  // "LABEL value", the label dim and the value bright; returns the x after the value.
  int field(int x, int y, std::string_view label, std::string_view value,
            Argb colour = kValue) const {
    x = text(x, y, label, kLabel) + kCellWidth;
    return text(x, y, value, colour);
  }
};

std::string format(const char* pattern, double value) {
  char text[32];
  // The pattern must take exactly one double; a result beyond 31 characters is cut.
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string number(long long value) {
  return std::to_string(value);
}

void draw_semaphores(const Painter& p, const std::array<std::uint8_t, 256>& sems) {
  // The backdrop goes first, as its uncovered units form the lines between cells.
  p.fill(kMargin, kGridTop, kGridSize, kGridSize, kGridBack);
  for (int n = 0; n < 256; ++n) {
    const PanelPoint cell = semaphore_cell(n);
    p.fill(cell.x, cell.y, kGridCell - 1, kGridCell - 1,
           sems[n] != 0 ? kSemaphoreOn : kSemaphoreOff);
  }
}

void draw_dac(const Painter& p, const std::array<std::uint8_t, 768>& dac) {
  p.fill(kDacLeft, kGridTop, kGridSize, kGridSize, kGridBack);
  for (int n = 0; n < 256; ++n) {
    const PanelPoint cell = dac_swatch(n);
    p.fill(cell.x, cell.y, kGridCell - 1, kGridCell - 1,
           argb(0xff, dac_to_8bit(dac[3 * n]), dac_to_8bit(dac[3 * n + 1]),
                dac_to_8bit(dac[3 * n + 2])));
  }
}

}  // namespace

PanelPoint semaphore_cell(int n) {
  return grid_cell(kMargin, n);
}
PanelPoint dac_swatch(int n) {
  return grid_cell(kDacLeft, n);
}

int panel_scale(int window_width, int window_height) {
  // Whole steps of 640 x 480, the smaller one winning: 1920 x 1080 gives min(3, 2) = 2, and
  // smaller windows still get 1.
  return std::max(1, std::min(window_width / 640, window_height / 480));
}

void draw_sync_overlay(const SyncSnapshot& s, const Canvas& canvas) {
  // Here the panel's own size decides: a 640 x 480 canvas gives min(3, 2) = 2.
  const int scale = std::max(1, std::min(canvas.width / kPanelWidth, canvas.height / kPanelHeight));
  const Painter p{canvas, scale};
  // Each pixel written once where it can be: this runs at every presented frame.
  const int right = kPanelWidth * scale;
  const int bottom = kPanelHeight * scale;
  // Clears the strip right of the panel, then everything below it, in pixels because the canvas
  // need not be a multiple of the scale. On a smaller canvas the sizes go negative and fill draws
  // nothing.
  canvas.fill(right, 0, canvas.width - right, bottom, 0);
  canvas.fill(0, bottom, canvas.width, canvas.height - bottom, 0);

  p.fill(0, 0, kPanelWidth, 1, kBorder);
  p.fill(0, kPanelHeight - 1, kPanelWidth, 1, kBorder);
  // The sides leave out the corners, which the top and bottom edges have already drawn.
  p.fill(0, 1, 1, kPanelHeight - 2, kBorder);
  p.fill(kPanelWidth - 1, 1, 1, kPanelHeight - 2, kBorder);
  p.fill(1, 1, kPanelWidth - 2, kPanelHeight - 2, kBackground);

  int y = kMargin;
  // The conditional yields a temporary std::string that lives until this call returns, long enough
  // for the view.
  p.text(kMargin, y, s.program.empty() ? "-" : s.program, kTitle);
  y += kLine + 3;

  constexpr int kColumn2 = kMargin + 14 * kCellWidth;
  p.field(kMargin, y, "SEQ", number(s.song.seq));
  p.field(kColumn2, y, "POS", number(s.song.pos));
  y += kLine;
  p.field(kMargin, y, "SPEED", number(s.song.speed));
  p.field(kColumn2, y, "TEMPO", number(s.song.tempo));
  y += kLine;
  p.field(kMargin, y, "TICK", number(s.song.tick_counter));
  p.field(kColumn2, y, "COPIES", format("%.1f/s", s.copies_per_second));
  y += kLine + 3;

  // The two clocks: the machine runs at its speed factor, which the rate shows.
  const double machine_s = static_cast<double>(s.machine_ns) / 1e9;
  const double wall_s = static_cast<double>(s.wall_ns) / 1e9;
  p.field(kMargin, y, "MACHINE", format("%.2f s", machine_s));
  y += kLine;
  // Padded to the seven letters of "MACHINE" so that both clock values start at the same x.
  p.field(kMargin, y, "WALL   ", format("%.2f s", wall_s));
  // 3 machine seconds over 2 wall seconds show as 1.50; before any wall time has passed, 1.0
  // avoids dividing by zero.
  const double rate = wall_s > 0 ? machine_s / wall_s : 1.0;
  p.field(kColumn2 + 3 * kCellWidth, y, "x", format("%.2f", rate), kTitle);
  y += kLine + 4;

  // y is 76 here, so the 9-row headings end at 85, just above the grids.
  p.text(kMargin, y, "SEMAPHORES", kLabel);
  p.text(kDacLeft, y, "DAC", kLabel);
  draw_semaphores(p, s.song.semaphores);
  draw_dac(p, s.dac);
}

}  // namespace overlay
