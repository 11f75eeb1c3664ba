// The sync overlay drawn from a known snapshot: against a golden picture, and cell by cell.
#include "overlay/sync_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "overlay/bitmap_font.h"
#include "png/png_image.h"

namespace {

using overlay::Argb;
using overlay::kPanelHeight;
using overlay::kPanelWidth;

// A moment of the torus part: a few semaphores set, a palette of ramps.
overlay::SyncSnapshot known_snapshot() {
  overlay::SyncSnapshot s;
  s.song.seq = 11;
  s.song.pos = 32;
  s.song.tick_counter = 48213;
  s.song.speed = 6;
  s.song.tempo = 125;
  // Semaphore 0 has to stay set and 3 clear: the semaphore test takes its lit and dark colours
  // from those two cells.
  for (int n : {0, 1, 2, 5, 17, 34, 51, 68, 128, 255}) s.song.semaphores[n] = 1;
  s.program = "orbika.exe";
  s.copies_per_second = 70.1;
  // Levels stay within the DAC's 0 to 63. Entry 18, for example, gets red 2 * 4 = 8, green 1 * 4 =
  // 4 and blue 63 - 8 = 55.
  for (int i = 0; i < 256; ++i) {
    s.dac[3 * i] = static_cast<std::uint8_t>((i % 16) * 4);
    s.dac[3 * i + 1] = static_cast<std::uint8_t>((i / 16) * 4);
    s.dac[3 * i + 2] = static_cast<std::uint8_t>(63 - (i % 16) * 4);
  }
  s.machine_ns = 151'250'000'000;
  s.wall_ns = 151'260'000'000;
  return s;
}

struct Buffer {
  int width, height;
  std::vector<Argb> pixels;
  // The fill is a marker: a pixel that still holds it was not written, which the canvas-edge test
  // relies on.
  Buffer(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0x12345678) {}
  // The last value is the row stride in pixels. The canvas points into `pixels`, so it must not
  // outlive the buffer.
  overlay::Canvas canvas() { return {pixels.data(), width, height, width}; }
  Argb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Buffer draw(const overlay::SyncSnapshot& s, int width, int height) {
  Buffer b(width, height);
  overlay::draw_sync_overlay(s, b.canvas());
  return b;
}

TEST(SyncOverlay, DrawnFromAKnownSnapshotMatchesTheGoldenPicture) {
  const Buffer drawn = draw(known_snapshot(), kPanelWidth, kPanelHeight);
  if (std::getenv("BRAMBLIX_UPDATE_GOLDEN") != nullptr) {
    // A kept picture is not written over an existing file, so the old golden goes first. The test
    // then carries on and reads the new file back through the same comparison.
    std::filesystem::remove(OVERLAY_GOLDEN);
    std::string why;
    ASSERT_TRUE(png::write_argb(OVERLAY_GOLDEN, drawn.pixels.data(), drawn.width, drawn.height,
                                png::Purpose::kKeep, why))
        << why;
  }
  std::vector<std::uint32_t> golden;
  int width = 0, height = 0;
  ASSERT_TRUE(png::read_argb_png(OVERLAY_GOLDEN, golden, width, height));
  // Both sizes must match before the loop below, which runs over the golden's pixels and uses the
  // same index into the drawn ones.
  ASSERT_EQ(width, kPanelWidth);
  ASSERT_EQ(height, kPanelHeight);
  int differing = 0;
  for (std::size_t i = 0; i < golden.size(); ++i) differing += golden[i] != drawn.pixels[i];
  EXPECT_EQ(differing, 0) << "run with BRAMBLIX_UPDATE_GOLDEN=1 to redraw " OVERLAY_GOLDEN;
}

TEST(SyncOverlay, EachScaleDrawsTheSamePanelInBlocks) {
  const Buffer one = draw(known_snapshot(), kPanelWidth, kPanelHeight);
  for (int scale : {2, 3}) {
    const Buffer big = draw(known_snapshot(), kPanelWidth * scale, kPanelHeight * scale);
    int differing = 0;
    for (int y = 0; y < big.height; ++y) {
      // Integer division maps a whole block to one pixel of the unscaled panel: at scale 3,
      // columns 6, 7 and 8 all compare with column 2.
      for (int x = 0; x < big.width; ++x) differing += big.at(x, y) != one.at(x / scale, y / scale);
    }
    EXPECT_EQ(differing, 0) << "scale " << scale;
  }
  EXPECT_EQ(overlay::panel_scale(1280, 960), 2);
  EXPECT_EQ(overlay::panel_scale(640, 400), 1);
}

TEST(SyncOverlay, SemaphoresAreLitWhenSetAndSwatchesShowTheDac) {
  overlay::SyncSnapshot s = known_snapshot();
  const Buffer b = draw(s, kPanelWidth, kPanelHeight);
  // The two colours are read from the picture itself, so a change of colour scheme does not break
  // the test. They must differ, or the loop below would prove nothing.
  const Argb lit = b.at(overlay::semaphore_cell(0).x, overlay::semaphore_cell(0).y);
  const Argb dark = b.at(overlay::semaphore_cell(3).x, overlay::semaphore_cell(3).y);
  ASSERT_NE(lit, dark);
  for (int n = 0; n < 256; ++n) {
    const auto cell = overlay::semaphore_cell(n);
    // Walks a diagonal of the cell, from (0, 3) to (3, 0), touching four rows and four columns
    // with four samples.
    for (int d = 0; d < 4; ++d) {
      EXPECT_EQ(b.at(cell.x + d, cell.y + 3 - d), s.song.semaphores[n] ? lit : dark) << n;
    }
    const auto swatch = overlay::dac_swatch(n);
    // Widens a 6-bit level to 8 bits by repeating its top bits at the bottom: 63 gives 252 | 3 =
    // 255, and 32 gives 128 | 2 = 130.
    const auto up = [](std::uint8_t v) { return static_cast<Argb>(v << 2 | v >> 4); };
    const Argb colour =
        0xff000000 | up(s.dac[3 * n]) << 16 | up(s.dac[3 * n + 1]) << 8 | up(s.dac[3 * n + 2]);
    EXPECT_EQ(b.at(swatch.x + 3, swatch.y + 3), colour) << n;
  }
}

TEST(SyncOverlay, AllOfASmallOrWideCanvasIsWrittenAndNothingBeyondIt) {
  // The panel is cut to a small canvas; around a wide one everything is transparent.
  for (auto [w, h] : {std::pair{40, 30}, std::pair{kPanelWidth + 50, kPanelHeight}}) {
    // Each buffer row is 8 pixels longer than the canvas row. Those extra columns are guards that
    // must keep the fill after drawing.
    Buffer b(w + 8, h);
    const overlay::Canvas inner{b.pixels.data(), w, h, w + 8};
    overlay::draw_sync_overlay(known_snapshot(), inner);
    for (int y = 0; y < h; ++y) {
      for (int x = w; x < w + 8; ++x) ASSERT_EQ(b.at(x, y), 0x12345678u) << x << "," << y;
      // Has columns to visit only where the canvas is wider than the panel. Reading 0 there, not
      // the fill, shows that the transparent part was really written.
      for (int x = kPanelWidth; x < w; ++x) ASSERT_EQ(b.at(x, y), 0u) << x << "," << y;
    }
  }
}

TEST(BitmapFont, EveryLetterAndDigitHasItsOwnGlyphAndOthersAQuestionMark) {
  const unsigned char* unknown = overlay::glyph_rows('?');
  // Compares addresses, not shapes: an unknown character returns the question mark's own rows. The
  // second one is a negative value where char is signed.
  EXPECT_EQ(overlay::glyph_rows('~'), unknown);
  EXPECT_EQ(overlay::glyph_rows('\xe9'), unknown);
  std::string all = "0123456789";
  for (char c = 'A'; c <= 'Z'; ++c) all += {c, static_cast<char>(c - 'A' + 'a')};
  for (char a : all) {
    for (char b : all) {
      if (a != b) {
        // Two characters may share all 7 rows as long as their drop differs, so both are compared
        // before the pair counts as identical.
        EXPECT_FALSE(std::equal(overlay::glyph_rows(a), overlay::glyph_rows(a) + 7,
                                overlay::glyph_rows(b)) &&
                     overlay::glyph_drop(a) == overlay::glyph_drop(b))
            << a << " and " << b << " look the same";
      }
    }
  }
}

}  // namespace
