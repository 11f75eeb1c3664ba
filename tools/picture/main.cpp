// bramblix-picture: turns any PNG, JPEG, BMP or GIF image into a picture the show reads
// (320 x 200, at most 256 colours, the show's BMP layout).
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/write_file.h"
#include "fit_to_screen.h"
#include "load_image.h"
#include "reduce_colours.h"
#include "show_bmp.h"
#include "usage/usage.h"

namespace {

// Returns the exit status, so that main can report and leave in one statement.
int fail(const std::string& text) {
  std::fprintf(stderr, "bramblix-picture: %s\n", text.c_str());
  return 1;
}

// The line for an output that cannot be written: what the target is, or the host's reason and
// where to write instead.
std::string cannot_write(const std::string& path, const files::WriteError& error) {
  // Only for these errors would another directory help; any other gets the reason alone.
  const bool place = error.code == ENOENT || error.code == ENOTDIR || error.code == EACCES ||
                     error.code == EROFS || error.code == ENOSPC || error.code == EDQUOT;
  return "cannot write " + path + " (" + error.reason + ")" +
         (place ? "; choose a directory you can write to" : "");
}

bool named_bmp(const std::string& path) {
  // Without this check the subtraction below would wrap around for a name shorter than four
  // characters.
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  // The cast matters: tolower is undefined for negative values, which a plain char can hold in a
  // non-ASCII name.
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".bmp";
}

// Writes everything or returns false with errno set, which main turns into its message. A write
// may take only part of the bytes, so the loop goes on from where the last one stopped.
bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // A signal interrupted the call before it wrote anything, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno; without this the message would give a stale reason.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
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
  // 256 is the most that one byte per pixel can index.
  usage::add_whole_number(app, "--colours,--colors", reduce.colours, 2, 256,
                          "a number of colours from 2 to 256", "use at most N colours (2 to 256)")
      ->type_name("N");
  app.add_flag("--dither", reduce.dither, "mix neighbouring colours for smoother gradients");
  app.add_flag("--black-first", reduce.black_first,
               "make colour 0 black (what the screen shows before and around the picture)");
  usage::word_errors(app);
  // A status here means the run ends now, with that as its exit code.
  if (const auto status = usage::parse(app, argc, argv)) return *status;

  // The output is settled first, so that nothing is decoded for a file that cannot be written.
  files::WriteError error;
  // The input path is passed along too, so the output is created with knowledge of what it is made
  // from.
  auto out = files::OutputFile::create(out_path, {.inputs = {in_path}}, error);
  if (!out) return fail(cannot_write(out_path, error));
  if (!named_bmp(out_path)) {
    return fail(out_path + ": the show reads BMP pictures; name the output NAME.bmp");
  }

  auto loaded = picture::load_image(in_path);
  // The error text is the end of a sentence, so the path and a space go in front of it.
  if (auto* load_error = std::get_if<picture::LoadError>(&loaded)) {
    return fail(in_path + " " + load_error->what);
  }
  // Refers into `loaded`, which has to outlive it: the last message still uses the source's size.
  const auto& image = std::get<picture::RgbaImage>(loaded);
  const picture::RgbaImage screen = picture::fit_to_screen(
      image, fit_name == "letterbox" ? picture::Fit::kLetterbox : picture::Fit::kCrop);
  // Filled in by the reduction only when it gives no picture.
  std::string why;
  const auto indexed = picture::reduce_colours(screen, reduce, why);
  if (!indexed) return fail(in_path + ": cannot reduce its colours (" + why + ")");
  // The whole picture is encoded in memory first, so a failure up to here has written no picture
  // bytes.
  if (!write_all(out->fd(), picture::encode_show_bmp(*indexed))) {
    // Errno still holds the failed write's reason; a call put in between could overwrite it.
    return fail(cannot_write(out_path, {errno, std::strerror(errno)}));
  }
  // The commit comes after the last byte, and its failure counts as a failed write, so success is
  // printed only once it has gone through.
  if (!out->commit(error)) return fail(cannot_write(out_path, error));
  // The number printed is the limit asked for, not a count of the colours used, hence "at most".
  std::printf("bramblix-picture: wrote %s, 320 x 200 in at most %d colours, from %s (%d x %d)\n",
              out_path.c_str(), reduce.colours, in_path.c_str(), image.width, image.height);
  return 0;
}
