/*
 * Finds the song, reads it whole, has it tried in a child process and only then loads it here.
 * Each step that fails prints one line and returns empty, so a returned ShowSong has a loaded song
 * standing at the order asked for.
 */
#include "show_song_file.h"

#include "crash_line.h"
#include "error_line.h"
#include "files/read_file.h"
#include "pc/dos.h"
#include "progress.h"
#include "song_preflight.h"
#include "song_title.h"

namespace bramblix {

std::optional<std::string> song_file(const player::VtoOptions& vto,
                                     const std::string& song_option) {
  // Not looked up here: a wrong path shows itself only when open_show_song reads the file.
  if (!song_option.empty()) return song_option;
  return pc::dos::find_file(vto.song);
}

std::optional<ShowSong> open_show_song(const player::VtoOptions& vto, const WatchOptions& watch,
                                       const std::string& song_option) {
  const auto song_path = song_file(vto, song_option);
  if (!song_path) {
    error_line("cannot find the song " + vto.song + " in the current directory");
    return std::nullopt;
  }
  std::string why;
  auto read = files::read_regular_file(*song_path, files::kMaxSongBytes, why);
  if (!read) {
    error_line("cannot read the song " + *song_path + ": " + why);
    return std::nullopt;
  }
  ShowSong show{*song_path, std::move(*read), nullptr, ""};
  // Taken after the move, so it views the bytes `show` holds; title, trial and load all use these
  // same bytes.
  const std::span<const std::uint8_t> song_bytes{
      reinterpret_cast<const std::uint8_t*>(show.bytes.data()), show.bytes.size()};
  show.title = module_title(song_bytes);
  // The module library gets the song in this process only after it played it safely in a
  // sandboxed child (once: the check before the show may have had it played already).
  const SongPreflight check = preflight_song_once(song_bytes, vto.rate, vto.stereo());
  if (!check.playable) {
    error_line("cannot play " + show.path + ": " + check.why);
    return std::nullopt;
  }
  // Set after the trial and just before the library first loads the song in this process.
  end_show_on_crash(show.path);
  show.song = player::Song::load(song_bytes, vto.rate, vto.stereo(), why);
  if (!show.song) {
    error_line("cannot play " + show.path + ": " + why);
    return std::nullopt;
  }
  // Only a probe, whose failure is noted but does not refuse the song. It must come before the
  // restart at watch.from, which settles where the song begins and does refuse an order it cannot
  // start at.
  show.reaches_show_end = show.song->restart_at(kShowEndOrder);
  if (!show.song->restart_at(watch.from)) {
    error_line(start_order_error(watch.from, song_option.empty() ? vto.song : show.path,
                                 show.song->length()));
    return std::nullopt;
  }
  show.song->set_separation(watch.separation);
  return show;
}

}  // namespace bramblix
