// What the image decoder is not asked to judge: whether a file holds the whole of its image (the
// decoder shows a cut-off PNG or JPEG with its missing part grey or black, as if all were well),
// and a BMP's pixels that lie past a gap after its colour table (which the decoder takes for a
// colour table too large to be one).
#pragma once

#include <string>

namespace picture {

// For a PNG or JPEG file whose bytes end before its image does, why, as the end of a sentence
// that starts with its name; empty when it is whole, or when it is damaged in another way (the
// decoder tells that).
std::string cut_short(const std::string& format, const std::string& bytes);

// An uncompressed BMP of up to 8 bits a pixel whose pixels start past its colour table: the gap
// is taken out and the pixel offset set to the table's end, which is the same picture.
void close_gap_before_pixels(std::string& bmp);

}  // namespace picture
