/*
 * Checks the built-in palettes by reading back the DAC after each load. A table of boundary
 * entries fixes single colours per routine, a second test compares two variants with the grey ramp
 * over all 256 entries, and a third loads a table from far memory. In the first two tests
 * start_MCGA comes before every routine under test, because the DAC keeps its contents between
 * loads and an earlier palette could make a routine that loads too little pass.
 */
#include <array>

#include "gfx/mcganew.h"
#include "machine_test.h"
#include "pc/display.h"

namespace {

using PaletteTest = test_machine::MachineTest;
using Routine = void (*)();
using Rgb = std::array<int, 3>;

// The DAC is read anew at each call, so the result reflects the latest load. Entry i takes three
// consecutive values from 3 * i, red first, each 0 to 63.
Rgb DacEntry(int i) {
  const auto dac = pc::dac();
  return {dac[3 * i], dac[3 * i + 1], dac[3 * i + 2]};
}

// One expected colour: after `routine` has run, DAC entry `entry` must hold `rgb`. `palette`
// serves just to name the row in a failure message.
struct Boundary {
  const char* palette;
  Routine routine;
  int entry;
  Rgb rgb;
};

// The grey rows follow entry / 4, truncated, but with at least 1 for entries above 0: 3 gives 1, 7
// gives 1, 8 gives 2, 251 gives 62. The rows of specialpalette256 from 64 on follow three ramps of
// 64 entries that restart at 0: entry 100 is grey 36 (100 - 64), 150 is red 22 (150 - 128), 200 is
// green 8 (200 - 192). In LightCyclePalette, 16 to 31 and 32 to 63 are blue and red ranges that
// fall to black within the grey ramp.
const Boundary kBoundaries[] = {
    {"grayscale", MCGANEW::grayscale256, 0, {0, 0, 0}},
    {"grayscale", MCGANEW::grayscale256, 1, {1, 1, 1}},
    {"grayscale", MCGANEW::grayscale256, 3, {1, 1, 1}},
    {"grayscale", MCGANEW::grayscale256, 7, {1, 1, 1}},
    {"grayscale", MCGANEW::grayscale256, 8, {2, 2, 2}},
    {"grayscale", MCGANEW::grayscale256, 11, {2, 2, 2}},
    {"grayscale", MCGANEW::grayscale256, 12, {3, 3, 3}},
    {"grayscale", MCGANEW::grayscale256, 100, {25, 25, 25}},
    {"grayscale", MCGANEW::grayscale256, 251, {62, 62, 62}},
    {"grayscale", MCGANEW::grayscale256, 252, {63, 63, 63}},
    {"grayscale", MCGANEW::grayscale256, 255, {63, 63, 63}},
    {"aurora", MCGANEW::auroragrayscale256, 1, {1, 1, 1}},
    {"aurora", MCGANEW::auroragrayscale256, 100, {25, 25, 25}},
    {"aurora", MCGANEW::auroragrayscale256, 254, {63, 63, 63}},
    {"aurora", MCGANEW::auroragrayscale256, 255, {0, 0, 0}},
    {"withtext", MCGANEW::grayscalewithtext256, 6, {1, 1, 1}},
    {"withtext", MCGANEW::grayscalewithtext256, 7, {0, 63, 0}},
    {"withtext", MCGANEW::grayscalewithtext256, 8, {2, 2, 2}},
    {"withtext", MCGANEW::grayscalewithtext256, 255, {63, 63, 63}},
    {"special", MCGANEW::specialpalette256, 0, {0, 0, 0}},
    {"special", MCGANEW::specialpalette256, 1, {63, 63, 63}},
    {"special", MCGANEW::specialpalette256, 63, {63, 63, 63}},
    {"special", MCGANEW::specialpalette256, 64, {0, 0, 0}},
    {"special", MCGANEW::specialpalette256, 100, {36, 36, 36}},
    {"special", MCGANEW::specialpalette256, 127, {63, 63, 63}},
    {"special", MCGANEW::specialpalette256, 128, {0, 0, 0}},
    {"special", MCGANEW::specialpalette256, 150, {22, 0, 0}},
    {"special", MCGANEW::specialpalette256, 191, {63, 0, 0}},
    {"special", MCGANEW::specialpalette256, 192, {0, 0, 0}},
    {"special", MCGANEW::specialpalette256, 200, {0, 8, 0}},
    {"special", MCGANEW::specialpalette256, 255, {0, 63, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 1, {0, 0, 63}},
    {"lightcycle", MCGANEW::LightCyclePalette, 2, {63, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 0, {0, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 3, {1, 1, 1}},
    {"lightcycle", MCGANEW::LightCyclePalette, 8, {2, 2, 2}},
    {"lightcycle", MCGANEW::LightCyclePalette, 15, {3, 3, 3}},
    {"lightcycle", MCGANEW::LightCyclePalette, 16, {0, 0, 63}},
    {"lightcycle", MCGANEW::LightCyclePalette, 20, {0, 0, 27}},
    {"lightcycle", MCGANEW::LightCyclePalette, 25, {0, 0, 9}},
    {"lightcycle", MCGANEW::LightCyclePalette, 26, {0, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 31, {0, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 32, {63, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 36, {27, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 41, {9, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 42, {0, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 63, {0, 0, 0}},
    {"lightcycle", MCGANEW::LightCyclePalette, 64, {16, 16, 16}},
    {"lightcycle", MCGANEW::LightCyclePalette, 100, {25, 25, 25}},
    {"lightcycle", MCGANEW::LightCyclePalette, 255, {63, 63, 63}},
};

// Each built-in routine loads all 256 entries through the BIOS: its boundary entries land in
// the DAC, over a DAC that held something else everywhere.
TEST_F(PaletteTest, BuiltInPalettesBoundaryEntries) {
  // Each row resets and loads for itself, so rows can be added or reordered freely.
  for (const Boundary& b : kBoundaries) {
    MCGANEW::start_MCGA();  // the default palette: no entry of it matches all of a table
    b.routine();
    EXPECT_EQ(DacEntry(b.entry), b.rgb) << b.palette << " entry " << b.entry;
  }
}

// What each variant loads into the DAC is what grayscale256 loads, but for one entry.
TEST_F(PaletteTest, VariantsDifferFromTheGreyRampInOneEntryEach) {
  MCGANEW::start_MCGA();
  MCGANEW::grayscale256();
  // Taken before the variants overwrite the DAC; it is the reference for both of them.
  const auto grey = pc::dac();
  const struct {
    const char* palette;
    Routine routine;
    int entry;
  } variants[] = {{"aurora", MCGANEW::auroragrayscale256, 255},
                  {"withtext", MCGANEW::grayscalewithtext256, 7}};
  for (const auto& v : variants) {
    // Without this reset the grey ramp would still be in the DAC, and a variant that wrote nothing
    // but its own entry would pass.
    MCGANEW::start_MCGA();
    v.routine();
    const auto dac = pc::dac();
    for (int i = 0; i < 256; ++i) {
      if (i == v.entry) {
        // Compared as a whole colour, so one differing component is enough: entry 7 is (0, 63, 0)
        // against (1, 1, 1).
        EXPECT_NE(DacEntry(i), (Rgb{grey[3 * i], grey[3 * i + 1], grey[3 * i + 2]})) << v.palette;
      } else {
        for (int c = 0; c < 3; ++c) {
          ASSERT_EQ(dac[3 * i + c], grey[3 * i + c]) << v.palette << " entry " << i;
        }
      }
    }
  }
}

TEST_F(PaletteTest, SetPaletteLoadsAllEntriesFromAFarTable) {
  MCGANEW::start_MCGA();
  const pc::FarPtr table = pc::farmalloc(768);
  // The remainder keeps each byte within the DAC's six bits, so it can be read back unchanged.
  // Neighbouring bytes differ (0, 7, 14, ...), so swapped components or a table read one byte off
  // would show.
  for (std::uint32_t i = 0; i < 768; ++i) table[i] = static_cast<std::uint8_t>((i * 7) % 64);
  MCGANEW::setpalette256(table);
  const auto dac = pc::dac();
  for (std::uint32_t i = 0; i < 768; ++i) ASSERT_EQ(dac[i], table[i]) << i;
}

}  // namespace
