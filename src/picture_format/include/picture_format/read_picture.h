// Reading the two parts of a picture file that every reader takes the same way: the header,
// for where the rows start, and the colour table from offset 54.
#pragma once

#include <cstdint>
#include <cstdio>

#include "pc/memory.h"

// Reads the 54-byte header from the file's current position and returns where the rows start:
// the low 16 bits of `headersize` (a short file leaves the header zero).
std::int16_t ReadRowsOffset(std::FILE* infile);

// The 1024-byte colour table (blue, green, red, reserved) from offset 54 into `table`, zeroed
// first, so the entries a short file lacks stay black.
void ReadColourTable(std::FILE* infile, pc::FarPtr table);
