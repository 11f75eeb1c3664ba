// The picture converter's own code in the page (bramblix-picture's steps: read the image, fit
// it to the 4:3 screen, reduce its colours, encode the show's BMP), run in the page's Worker,
// which is to this decoder what the converter's child process is natively.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <variant>

#include "fit_to_screen.h"
#include "load_image.h"
#include "reduce_colours.h"
#include "run_in_child.h"
#include "show_bmp.h"

namespace picture {

// The Worker is the isolation here: the work runs in it directly, and the page ends the Worker
// when it runs past its time.
ChildOutcome run_in_child(std::size_t size, unsigned,
                          const std::function<std::string(std::uint8_t* out)>& work) {
  ChildOutcome outcome;
  outcome.bytes.resize(size);
  outcome.failure = work(outcome.bytes.data());
  outcome.ok = outcome.failure.empty();
  if (!outcome.ok) outcome.bytes.clear();
  return outcome;
}

}  // namespace picture

namespace {
std::string g_result;  // the last conversion's BMP, or why there is none
}  // namespace

extern "C" {

// Converts the image at `bytes` as bramblix-picture does with its defaults (crop, 256 colours):
// 1 and the BMP's bytes from bramblix_converted(), or 0 and the one line that says why.
EMSCRIPTEN_KEEPALIVE int bramblix_convert_picture(const std::uint8_t* bytes, int size) {
  const char* path = "/tmp/dropped-image";
  if (std::FILE* f = std::fopen(path, "wb")) {
    std::fwrite(bytes, 1, static_cast<std::size_t>(size), f);
    std::fclose(f);
  }
  auto loaded = picture::load_image(path);
  std::remove(path);
  if (auto* error = std::get_if<picture::LoadError>(&loaded)) {
    g_result = error->what;
    return 0;
  }
  const picture::RgbaImage screen =
      picture::fit_to_screen(std::get<picture::RgbaImage>(loaded), picture::Fit::kCrop);
  std::string why;
  const auto indexed = picture::reduce_colours(screen, {}, why);
  if (!indexed) {
    g_result = "cannot have its colours reduced (" + why + ")";
    return 0;
  }
  const auto bmp = picture::encode_show_bmp(*indexed);
  g_result.assign(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  return 1;
}

// The last conversion's BMP bytes, or its reason, and their length.
EMSCRIPTEN_KEEPALIVE const char* bramblix_converted() {
  return g_result.data();
}
EMSCRIPTEN_KEEPALIVE int bramblix_converted_size() {
  return static_cast<int>(g_result.size());
}

}  // extern "C"
