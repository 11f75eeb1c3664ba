// Writes the show's default pictures into the directory given on the command line.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "art.h"
#include "picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <show directory>\n";
    return 2;
  }
  const struct {
    const char* name;
    pictures::Picture (*make)();
  } kPictures[] = {
      {"presents.bmp", pictures::MakePresents},
      {"munch.bmp", pictures::MakeMunch},
      {"end.bmp", pictures::MakeEnd},
      {"caldur.bmp", pictures::MakeCaldur},
  };
  for (const auto& entry : kPictures) {
    const std::vector<std::uint8_t> bytes = pictures::EncodeBmp(entry.make());
    const std::filesystem::path path = std::filesystem::path(argv[1]) / entry.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << "cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
