#include <array>

#include "gfx/builtin_palettes.h"
#include "gfx/mcganew.h"
#include "machine_fixture.h"
#include "pc/display.h"

namespace {

using PaletteTest = MachineTest;
using Routine = void (*)();
using Rgb = std::array<int, 3>;

Rgb DacEntry(int i) {
  const auto dac = pc::dac();
  return {dac[3 * i], dac[3 * i + 1], dac[3 * i + 2]};
}

struct Boundary {
  const char* palette;
  Routine routine;
  int entry;
  Rgb rgb;
};

const Boundary kBoundaries[] = {
    {"grayscale", MCGANEW::grayscale256, 0, {0, 0, 0}},
    {"grayscale", MCGANEW::grayscale256, 1, {1, 1, 1}},
    {"grayscale", MCGANEW::grayscale256, 3, {1, 1, 1}},
    {"grayscale", MCGANEW::grayscale256, 7, {1, 1, 1}},
    {"grayscale", MCGANEW::grayscale256, 8, {2, 2, 2}},
    {"grayscale", MCGANEW::grayscale256, 255, {63, 63, 63}},
    {"aurora", MCGANEW::auroragrayscale256, 254, {63, 63, 63}},
    {"aurora", MCGANEW::auroragrayscale256, 255, {0, 0, 0}},
    {"withtext", MCGANEW::grayscalewithtext256, 6, {1, 1, 1}},
    {"withtext", MCGANEW::grayscalewithtext256, 7, {0, 63, 0}},
    {"withtext", MCGANEW::grayscalewithtext256, 8, {2, 2, 2}},
    {"special", MCGANEW::specialpalette256, 0, {0, 0, 0}},
    {"special", MCGANEW::specialpalette256, 1, {63, 63, 63}},
    {"special", MCGANEW::specialpalette256, 63, {63, 63, 63}},
    {"special", MCGANEW::specialpalette256, 64, {0, 0, 0}},
    {"special", MCGANEW::specialpalette256, 127, {63, 63, 63}},
    {"special", MCGANEW::specialpalette256, 128, {0, 0, 0}},
    {"special", MCGANEW::specialpalette256, 191, {63, 0, 0}},
    {"special", MCGANEW::specialpalette256, 192, {0, 0, 0}},
    {"special", MCGANEW::specialpalette256, 255, {0, 63, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 1, {0, 0, 63}},
    {"lightcycle", MCGANEW::LightCyclePalette, 2, {63, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 3, {1, 1, 1}},
    {"lightcycle", MCGANEW::LightCyclePalette, 15, {3, 3, 3}},
    {"lightcycle", MCGANEW::LightCyclePalette, 16, {0, 0, 63}},
    {"lightcycle", MCGANEW::LightCyclePalette, 25, {0, 0, 9}},
    {"lightcycle", MCGANEW::LightCyclePalette, 26, {0, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 31, {0, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 32, {63, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 41, {9, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 42, {0, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 63, {0, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 64, {16, 16, 16}},
    {"lightcycle", MCGANEW::LightCyclePalette, 255, {63, 63, 63}},
};

// Each built-in routine loads all 256 entries through the BIOS: its boundary entries land in
// the DAC, over a DAC that held something else everywhere.
TEST_F(PaletteTest, BuiltInPalettesBoundaryEntries) {
  for (const Boundary& b : kBoundaries) {
    MCGANEW::start_MCGA();  // the default palette: no entry of it matches all of a table
    b.routine();
    EXPECT_EQ(DacEntry(b.entry), b.rgb) << b.palette << " entry " << b.entry;
  }
}

TEST_F(PaletteTest, VariantsDifferFromTheGreyRampInOneEntryEach) {
  const struct {
    const MCGANEW::PaletteTable& table;
    int entry;
  } variants[] = {{MCGANEW::kAuroraGrayscaleTable, 255}, {MCGANEW::kGrayscaleWithTextTable, 7}};
  for (const auto& v : variants) {
    for (int i = 0; i < 768; ++i) {
      if (i / 3 != v.entry) {
        ASSERT_EQ(v.table[i], MCGANEW::kGrayscaleTable[i]) << i;
      }
    }
  }
}

TEST_F(PaletteTest, SetPaletteLoadsAllEntriesFromAFarTable) {
  MCGANEW::start_MCGA();
  const pc::FarPtr table = pc::farmalloc(768);
  for (std::uint32_t i = 0; i < 768; ++i) table[i] = static_cast<std::uint8_t>((i * 7) % 64);
  MCGANEW::setpalette256(table);
  const auto dac = pc::dac();
  for (std::uint32_t i = 0; i < 768; ++i) ASSERT_EQ(dac[i], table[i]) << i;
}

}  // namespace
