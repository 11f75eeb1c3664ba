// bramblix-picture: turns any PNG, JPEG, BMP or GIF image into a picture the show reads
// (320 x 200, at most 256 colours, the show's BMP layout).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "fit_to_screen.h"
#include "load_image.h"
#include "reduce_colours.h"
#include "show_bmp.h"
#include "write_replacing.h"

namespace {

int fail(const std::string& text) {
  std::fprintf(stderr, "bramblix-picture: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "bramblix-picture: makes a picture for the show from any PNG, JPEG, BMP or GIF image: "
      "fitted to the 4:3 screen as 320 x 200 pixels, at most 256 colours, saved as the 8-bit "
      "BMP the show reads"};
  std::string in_path, out_path;
  app.add_option("IN", in_path, "the image to convert")->required();
  app.add_option("OUT", out_path, "the picture to write, e.g. presents.bmp")->required();
  std::string fit_name = "crop";
  app.add_option("--fit", fit_name,
                 "crop: fill the screen, cutting off what sticks out (default); letterbox: show "
                 "the whole image with black bars")
      ->check(CLI::IsMember({"crop", "letterbox"}, CLI::ignore_case));
  picture::ReduceOptions reduce;
  app.add_option("--colours,--colors", reduce.colours, "use at most N colours (2 to 256)")
      ->check(CLI::Range(2, 256));
  app.add_flag("--dither", reduce.dither, "mix neighbouring colours for smoother gradients");
  app.add_flag("--black-first", reduce.black_first,
               "make colour 0 black (what the screen shows before and around the picture)");
  CLI11_PARSE(app, argc, argv);

  auto loaded = picture::load_image(in_path);
  if (auto* error = std::get_if<picture::LoadError>(&loaded)) {
    return fail(in_path + " " + error->what);
  }
  const auto& image = std::get<picture::RgbaImage>(loaded);
  const picture::RgbaImage screen = picture::fit_to_screen(
      image, fit_name == "letterbox" ? picture::Fit::kLetterbox : picture::Fit::kCrop);
  std::string why;
  const auto indexed = picture::reduce_colours(screen, reduce, why);
  if (!indexed) return fail(in_path + ": cannot reduce its colours (" + why + ")");
  const std::string error = picture::write_replacing(out_path, picture::encode_show_bmp(*indexed));
  if (!error.empty()) {
    return fail("cannot write " + out_path + " (" + error +
                "); choose a directory you can write to");
  }
  std::printf("bramblix-picture: wrote %s, 320 x 200 in at most %d colours, from %s (%d x %d)\n",
              out_path.c_str(), reduce.colours, in_path.c_str(), image.width, image.height);
  return 0;
}
