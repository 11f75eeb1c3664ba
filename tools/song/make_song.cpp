// Writes the show's default song, "ASTRELLC.MOD", into the directory given on the command line.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "asset_file.h"
#include "composition.h"
#include "mod_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <show directory>\n";
    return 2;
  }
  try {
    const std::vector<std::uint8_t> bytes = song::EncodeMod(song::ComposeSong());
    if (!assets::WriteAssetFile(std::filesystem::path(argv[1]) / "ASTRELLC.MOD", bytes)) return 1;
  } catch (const std::exception& e) {
    std::cerr << "song generator: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
