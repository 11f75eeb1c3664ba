#include "show_check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "files/printable.h"
#include "pc/dos.h"
#include "show_song_file.h"
#include "song_title.h"

namespace bramblix {
namespace {

// All the show can read of a picture lies in its first 96 KiB (pixels start below 32768).
constexpr std::size_t kPictureBytesRead = std::size_t{1} << 20;

// Reads up to `limit` bytes of the file found the DOS way; no value with the host's reason
// when it cannot.
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path, std::string& why,
                                                   std::size_t limit = SIZE_MAX) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  while (bytes.size() < limit) {
    const std::size_t n = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), f);
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (n == 0) break;
  }
  const bool failed = std::ferror(f) != 0;
  why = failed ? std::strerror(errno) : "";
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace

std::vector<std::string> check_show_directory(const player::VtoOptions& options, bool* can_start,
                                              const std::string& song_option, std::string* title) {
  std::vector<std::string> lines;
  for (const ShowPicture& picture : kShowPictures) {
    const auto found = pc::dos::find_file(picture.name);
    if (!found) {
      lines.push_back(missing_picture(picture.name, picture.reader));
      continue;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(*found, error)) {
      lines.push_back(*found +
                      ": not a file; the show would read nothing from it and show an empty "
                      "screen there. Remove it, then: ./bramblix-picture IMAGE " +
                      picture.name);
      continue;
    }
    std::string why;
    const auto bytes = read_file(*found, why, kPictureBytesRead);
    if (!bytes) {
      lines.push_back(missing_picture(*found, picture.reader, why));
    } else if (auto problem = picture_problem(*found, *bytes, picture.reader)) {
      lines.push_back(std::move(*problem));
    }
  }

  const auto song = song_file(options, song_option);
  std::string why;
  const auto bytes = song ? read_file(*song, why) : std::nullopt;
  const SongFinding finding = bytes ? check_song(*song, *bytes) : SongFinding{};
  if (can_start) *can_start = finding.playable;
  if (title && bytes) *title = module_title(*bytes);
  if (!bytes && !song_option.empty()) {
    lines.push_back(song_option + ": cannot be read (" + why +
                    "); bramblix cannot start the "
                    "show without it");
  } else if (!bytes) {
    lines.push_back(options.song + ": " + (song ? "cannot be read (" + why + ")" : "missing") +
                    "; bramblix cannot start the show without it. Put your song here under this "
                    "name, or write its name on the last line of " +
                    player::kVtoFileName);
  } else if (finding.problem) {
    lines.push_back(*finding.problem);
  }
  return lines;
}

bool report_show_check(const player::VtoOptions& options, std::FILE* out,
                       const std::string& song_option) {
  std::string title;
  const std::vector<std::string> lines =
      check_show_directory(options, nullptr, song_option, &title);
  for (const std::string& line : lines) std::fprintf(out, "bramblix: %s\n", line.c_str());
  const std::string song = song_option.empty() ? options.song : song_option;
  const std::string titled = title.empty() ? "" : " (\"" + title + "\")";
  if (lines.empty()) {
    std::fprintf(out, "bramblix: the four pictures and %s%s are ready for the show\n",
                 files::printable(song).c_str(), titled.c_str());
  } else if (!title.empty()) {
    std::fprintf(out, "bramblix: the song %s is \"%s\"\n", files::printable(song).c_str(),
                 title.c_str());
  }
  std::fflush(out);
  return lines.empty();
}

void report_before_show(const player::VtoOptions& options, const std::string& program,
                        const std::string& song_option) {
  std::string lower = program;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower != "rundale.exe" || !pc::dos::find_file(program)) return;
  bool can_start = false;
  const std::vector<std::string> lines = check_show_directory(options, &can_start, song_option);
  if (!can_start) return;
  for (const std::string& line : lines) std::fprintf(stderr, "bramblix: %s\n", line.c_str());
}

}  // namespace bramblix
