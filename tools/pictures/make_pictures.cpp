// Writes the show's default pictures into the directory given on the command line.
#include <filesystem>
#include <iostream>

#include "art.h"
#include "asset_file.h"
#include "picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <show directory>\n";
    return 2;
  }
  // Holds function pointers, so a picture is painted only when the loop reaches it.
  const struct {
    const char* name;
    pictures::Picture (*make)();
  } kPictures[] = {
      {"presents.bmp", pictures::MakePresents},
      {"munch.bmp", pictures::MakeMunch},
      {"end.bmp", pictures::MakeEnd},
      {"caldur.bmp", pictures::MakeCaldur},
  };
  // The first failed write ends the run with status 1, skipping the later pictures and leaving the
  // earlier files in place; 2 is kept for wrong usage.
  for (const auto& entry : kPictures) {
    const std::vector<std::uint8_t> bytes = pictures::EncodeBmp(entry.make());
    if (!assets::WriteAssetFile(std::filesystem::path(argv[1]) / entry.name, bytes)) return 1;
  }
  return 0;
}
