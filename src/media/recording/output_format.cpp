/*
 * Finds the output format by a path's extension and words the refusal when there is none. Both
 * read kFormats, so the message follows the table, and returned pointers stay valid for the whole
 * program.
 */
#include "output_format.h"

#include <array>
#include <cctype>

namespace recording {

namespace {

// Opus codes 48 kHz natively; the others keep the mixing rate as it is. A GIF is small by
// default: the display's pixels one for one.
constexpr std::array kFormats{
    OutputFormat{".mkv", "matroska", "ffv1", "flac", false, 0},
    OutputFormat{".mp4", "mp4", "libx264", "aac", true, 0},
    OutputFormat{".webm", "webm", "libvpx-vp9", "libopus", true, 48000, false, 1600, 1200, true},
    OutputFormat{".gif", "gif", "gif", nullptr, true, 0, true, 320, 200},
};

// The dot counts only after the last slash: "Show.MKV" gives ".mkv", while "a.b/show" gives an
// empty string, which matches no row.
std::string lower_extension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = path.substr(dot);
  // std::tolower is undefined for negative values, which a plain char above 127 can be, hence the
  // cast to unsigned char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

const OutputFormat* format_for_path(const std::string& path) {
  const std::string extension = lower_extension(path);
  for (const OutputFormat& format : kFormats) {
    if (extension == format.extension) return &format;
  }
  return nullptr;
}

std::string supported_extensions() {
  std::string text;
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    if (i > 0) text += i + 1 == kFormats.size() ? " or " : ", ";
    text += kFormats[i].extension;
  }
  return text;
}

std::string supported_extensions_message(const std::string& path) {
  return "cannot record " + path + ": the file name must end in " + supported_extensions();
}

}  // namespace recording
