// MCGANEW: the mode 13h library. Entering and leaving the 320 x 200, 256-colour mode, loading
// the DAC through the video BIOS, the built-in palettes, and the span and screen primitives.
#pragma once

#include <cstdint>

#include "pc/memory.h"

namespace MCGANEW {

// The mode 13h screen: pixel (x, y) is VGAptr + 320 * y + x.
inline constexpr pc::FarPtr VGAptr = pc::kVideoMemory;

// Video modes.
void start_MCGA();   // BIOS mode 13h (clears video memory)
void finish_MCGA();  // BIOS mode 03h, 80 x 25 colour text, console window and attribute reset

// Palette loads: all 256 DAC entries from a 768-byte table of red, green, blue (0..63) triples.
void setpalette256(pc::FarPtr thePalette);
void grayscale256();
void auroragrayscale256();
void grayscalewithtext256();
void specialpalette256();
void LightCyclePalette();

// Spans at offset 320 * y + x (16-bit, wrapping inside the segment) of video memory or of
// `screen`. A length of 0 writes nothing; a negative one counts as its unsigned 16-bit value,
// as the processor's counter register did.
void puthorline256(std::int16_t x, std::int16_t y, pc::FarPtr data, std::int16_t length);
void puthorlineptr256(std::int16_t x, std::int16_t y, pc::FarPtr data, std::int16_t length,
                      pc::FarPtr screen);
void putcolorline256(std::int16_t x, std::int16_t y, std::uint8_t color, std::int16_t length);
void putcolorlineptr256(std::int16_t x, std::int16_t y, std::uint8_t color, std::int16_t length,
                        pc::FarPtr screen);
// Draws `data` behind the screen: only screen bytes of colour 0 take the source byte.
void puthorlinemask256(std::int16_t x, std::int16_t y, pc::FarPtr data, std::int16_t length);

// Whole screens.
void cleargraph256();                      // all 65536 bytes of the video window to 0
void cleargraphptr256(pc::FarPtr screen);  // the 64000 bytes of a screen buffer to 0
void CopyScreen(pc::FarPtr screen);        // a 64000-byte screen buffer to video memory

}  // namespace MCGANEW
