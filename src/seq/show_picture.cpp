// Reading a picture file onto the screen: the colour table always from offset 54, the rows from
// the low 16 bits of `headersize`, bottom row first, straight into video memory.
#include "seq/show_picture.h"

#include <cstdint>

#include "gfx/mcganew.h"
#include "pc/dos.h"
#include "pc/memory.h"
#include "picture_format/bmphead.h"
#include "picture_format/read_picture.h"

namespace Rundale {

void ReadPicture(std::FILE* infile) {
  const std::int16_t hsize = ReadRowsOffset(infile);

  pc::LocalBytes palette(kColourTableBytes);
  ReadColourTable(infile, palette.far());

  // Blue, green, red, reserved (0..255) into red, green, blue (0..63), in place. Going upwards
  // is safe: triple i never reaches past the bytes of entry i, which are read first.
  for (int i = 0; i < 256; ++i) {
    const std::int16_t j = palette[4 * i];
    const std::int16_t x = palette[4 * i + 1];
    const std::int16_t y = palette[4 * i + 2];
    palette[3 * i] = static_cast<std::uint8_t>(y >> 2);
    palette[3 * i + 1] = static_cast<std::uint8_t>(x >> 2);
    palette[3 * i + 2] = static_cast<std::uint8_t>(j >> 2);
  }

  MCGANEW::setpalette256(palette.far());  // the video BIOS block load of all 256 entries

  DosSeek(infile, hsize);
  for (std::int16_t y = 199; y >= 0; --y) {
    pc::far_read(infile, MCGANEW::VGAptr + 320 * y, 320);
  }
}

}  // namespace Rundale

void ShowPicture(const char* name, const char* message) {
  std::FILE* infile = pc::dos::open_file(name, "rb");
  if (infile == nullptr) {
    std::fputs(message, stdout);
    std::fflush(stdout);
    pc::dos::exit_program(1);
  }
  Rundale::ReadPicture(infile);
  std::fclose(infile);
}
