#include "show_song_file.h"

#include "crash_line.h"
#include "error_line.h"
#include "files/read_file.h"
#include "pc/dos.h"
#include "song_preflight.h"

namespace bramblix {

std::optional<ShowSong> open_show_song(const player::VtoOptions& vto, const WatchOptions& watch) {
  const auto song_path = pc::dos::find_file(vto.song);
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
  ShowSong show{*song_path, std::move(*read), nullptr};
  const std::span<const std::uint8_t> song_file{
      reinterpret_cast<const std::uint8_t*>(show.bytes.data()), show.bytes.size()};
  // The module library gets the song in this process only after it played it safely in a
  // sandboxed child.
  const SongPreflight check = preflight_song(song_file, vto.rate, vto.stereo());
  if (!check.playable) {
    error_line("cannot play " + show.path + ": " + check.why);
    return std::nullopt;
  }
  end_show_on_crash(show.path);
  show.song = player::Song::load(song_file, vto.rate, vto.stereo(), why);
  if (!show.song) {
    error_line("cannot play " + show.path + ": " + why);
    return std::nullopt;
  }
  if (!show.song->restart_at(watch.from)) {
    error_line(start_order_error(watch.from, vto.song, show.song->length()));
    return std::nullopt;
  }
  show.song->set_separation(watch.separation);
  return show;
}

}  // namespace bramblix
