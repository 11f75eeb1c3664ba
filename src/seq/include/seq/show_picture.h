// RUNDALE's picture display: a picture file straight from the disk onto the mode 13h screen.
#pragma once

#include <cstdio>

// Opens `name` and shows it (Rundale::ReadPicture). When it cannot be opened, writes `message` to
// standard output and ends the program with exit status 1.
void ShowPicture(const char* name, const char* message);

namespace Rundale {
// Loads the colour table of an open picture file into the DAC and reads its rows into video
// memory, bottom row first. Nothing is checked: whatever the file lacks stays as it was.
void ReadPicture(std::FILE* infile);
}  // namespace Rundale
