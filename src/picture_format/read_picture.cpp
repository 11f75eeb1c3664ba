/*
 * The header read relies on the caller's file position, while the colour table read seeks for
 * itself.
 */
#include "picture_format/read_picture.h"

#include "picture_format/bmphead.h"

std::int16_t ReadRowsOffset(std::FILE* infile) {
  BMPHEAD theBMPheader{};
  std::fread(&theBMPheader, 1, sizeof theBMPheader, infile);
  // An offset of 0x8000 or more comes back negative: 0x8000 gives -32768.
  return static_cast<std::int16_t>(theBMPheader.headersize & 0xFFFF);
}

void ReadColourTable(std::FILE* infile, pc::FarPtr table) {
  for (std::size_t k = 0; k < kColourTableBytes; ++k) table[static_cast<std::uint32_t>(k)] = 0;
  std::fseek(infile, kColourTableOffset, SEEK_SET);
  pc::far_read(infile, table, kColourTableBytes);
}
