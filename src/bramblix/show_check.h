// The check of the show directory: the four pictures and the song, each looked at the way the
// show will read it. For a file that will not show as its author expects it gives one line
// naming the file, what is wrong and how to fix it. The show itself is not changed by it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/vto_options.h"

namespace bramblix {

// Who reads a picture, for what a fault will do there.
enum class PictureReader {
  kSequencer,  // presents.bmp, munch.bmp, end.bmp: held on screen until a song position
  kFade,       // caldur.bmp: shown one half at a time, the other half in colour 0
};

// The pictures the show reads, in the order it reads them.
struct ShowPicture {
  const char* name;
  PictureReader reader;
};
inline constexpr ShowPicture kShowPictures[] = {{"presents.bmp", PictureReader::kSequencer},
                                                {"munch.bmp", PictureReader::kSequencer},
                                                {"caldur.bmp", PictureReader::kFade},
                                                {"end.bmp", PictureReader::kSequencer}};

// The song positions the show waits for: the three pictures and the end of the torus.
inline constexpr int kShowPositions[] = {4, 11, 13, 25};

// What is wrong with the picture file `name` holding `bytes`, or nothing when the show will
// show it as drawn.
std::optional<std::string> picture_problem(const std::string& name,
                                           std::span<const std::uint8_t> bytes,
                                           PictureReader reader);
// The same for a picture that is not in the directory or cannot be read (`reason`).
std::string missing_picture(const std::string& name, PictureReader reader,
                            const std::string& reason = "");

// What is wrong with the song `name` holding `bytes`: not playable (mixed at `rate` Hz, in
// stereo or mono, as the show would), too few positions for the show, or sync markers in a
// format they are not read from.
struct SongFinding {
  bool playable = false;
  std::optional<std::string> problem;
};
SongFinding check_song(const std::string& name, std::span<const std::uint8_t> bytes,
                       int rate = 22050, bool stereo = true);

// Every line for the current directory, the song being `song_option` (--song FILE) when given,
// else the one `options` names. `can_start` (when given) says whether the song is there and
// playable, without which there is no show; `title` (when given) gets the song's own title.
std::vector<std::string> check_show_directory(const player::VtoOptions& options,
                                              bool* can_start = nullptr,
                                              const std::string& song_option = "",
                                              std::string* title = nullptr);

// `bramblix --check`: writes the lines for the current directory and the show's first program
// `program` to `out`, each after "bramblix: ", or one line saying all is ready; and the song's
// title, when it has one. True when there were no lines.
bool report_show_check(const player::VtoOptions& options, const std::string& program,
                       std::FILE* out, const std::string& song_option = "");

// The same lines on standard error before the show, when `program` is the show's sequencer
// (the one program that reads the pictures) and the player can start it. When it cannot, the
// player's own one line says why and these would only add to it.
void report_before_show(const player::VtoOptions& options, const std::string& program,
                        const std::string& song_option = "");

}  // namespace bramblix
