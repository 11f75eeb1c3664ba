/*
 * Checks the files a show needs and words each problem as one line for the user.
 * check_show_directory looks at the pictures and then the song, and collects lines without
 * printing. report_show_check adds the check of the program and prints a full report with a
 * verdict, while report_before_show prints the collected lines only for one program and only when
 * the song is playable.
 */
#include "show_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "files/printable.h"
#include "files/read_file.h"
#include "pc/dos.h"
#include "show_song_file.h"
#include "song_title.h"

namespace bramblix {
namespace {

// All the show can read of a picture lies in its first 96 KiB (pixels start below 32768); a
// larger file is looked at no further than this.
constexpr std::size_t kPictureBytesRead = std::size_t{1} << 20;

std::span<const std::uint8_t> as_bytes(const std::string& text) {
  // This is a view, not a copy: the text must outlive every use of the span.
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The line for the program the show starts with, when it is not there to start.
std::optional<std::string> program_problem(const std::string& program) {
  const std::string vto = player::kVtoFileName;
  if (program.empty()) {
    return vto +
           " names no program after /sh:; bramblix cannot start the show. Write the "
           "show's program (RUNDALE.EXE) after /sh: on its last line";
  }
  const auto found = pc::dos::find_file(program);
  struct stat status {};
  if (!found) {
    return program +
           ": missing; bramblix cannot start the show without it. Put the program "
           "here, or name another after /sh: on the last line of " +
           vto;
  }
  // The regular-file test is needed beside access, because a directory can carry execute
  // permission too.
  if (stat(found->c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      access(found->c_str(), X_OK) != 0) {
    return *found +
           ": not a program bramblix can start (not an executable file); give it "
           "back its program, or make it executable: chmod +x " +
           *found;
  }
  return std::nullopt;
}

}  // namespace

// Returns the pictures' lines in table order, then at most one line for the song; an empty list
// means no problem was found. can_start and title may be null. can_start depends on the song
// alone, so a missing picture does not clear it.
std::vector<std::string> check_show_directory(const player::VtoOptions& options, bool* can_start,
                                              const std::string& song_option, std::string* title) {
  std::vector<std::string> lines;
  for (const ShowPicture& picture : kShowPictures) {
    const auto found = pc::dos::find_file(picture.name);
    if (!found) {
      lines.push_back(missing_picture(picture.name, picture.reader));
      continue;
    }
    // Read as the show reads it: what is no regular file is no picture at all.
    std::string why;
    // A picture larger than the limit is still checked by its beginning, whereas the song below is
    // read with a limit on the whole file.
    const auto bytes = files::read_regular_file_start(*found, kPictureBytesRead, why);
    if (!bytes) {
      lines.push_back(missing_picture(*found, picture.reader, why));
    } else if (auto problem = picture_problem(*found, as_bytes(*bytes), picture.reader)) {
      lines.push_back(std::move(*problem));
    }
  }

  const auto song = song_file(options, song_option);
  std::string why;
  const auto bytes =
      song ? files::read_regular_file(*song, files::kMaxSongBytes, why) : std::nullopt;
  const SongFinding finding =
      bytes ? check_song(*song, as_bytes(*bytes), options.rate, options.stereo()) : SongFinding{};
  if (can_start) *can_start = finding.playable;
  // Without a readable song the title is left untouched, so the caller should pass in an empty
  // string.
  if (title && bytes) *title = module_title(as_bytes(*bytes));
  // A song named by the option gets no advice about the options file, since changing that file
  // would not change which song was asked for.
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

bool report_show_check(const player::VtoOptions& options, const std::string& program,
                       std::FILE* out, const std::string& song_option) {
  std::string title;
  std::vector<std::string> lines = check_show_directory(options, nullptr, song_option, &title);
  // Put in front, so a program that cannot start is named before any picture or song.
  if (auto problem = program_problem(program)) lines.insert(lines.begin(), std::move(*problem));
  for (const std::string& line : lines) std::fprintf(out, "bramblix: %s\n", line.c_str());
  const std::string song = song_option.empty() ? options.song : song_option;
  const std::string titled = title.empty() ? "" : " (\"" + title + "\")";
  // The ready line appears only when no problem was found. Otherwise a song whose title could be
  // read is still named after the problems, and one without a title adds nothing. The word "four"
  // is fixed text, not counted from kShowPictures.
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
  // The comparison ignores case but wants the bare name: "RUNDALE.EXE" goes on to the check,
  // "shows/rundale.exe" does not. A program that is not found ends here without a word.
  if (lower != "rundale.exe" || !pc::dos::find_file(program)) return;
  bool can_start = false;
  const std::vector<std::string> lines = check_show_directory(options, &can_start, song_option);
  // When the song is not playable, the lines are dropped, those about pictures included.
  if (!can_start) return;
  for (const std::string& line : lines) std::fprintf(stderr, "bramblix: %s\n", line.c_str());
}

}  // namespace bramblix
