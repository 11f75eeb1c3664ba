// The song's rehearsal and its format check, in the calling process; the pre-flight
// (song_preflight.cpp) runs the rehearsal in a sandboxed child.
#include "song_preflight.h"

#include <set>
#include <utility>

#include "player/mod_markers.h"
#include "player/song.h"

namespace bramblix {

namespace {

// Ticks played from the start at most (about 33 minutes of a song at 50 ticks a second), and
// rows played without reaching one not heard before, after which the song has looped.
constexpr int kTickBudget = 100000;
constexpr int kRowsWithoutNewOnes = 256;
// After each jump: the rows played on before the next jump.
constexpr int kRowsAfterJump = 2;
constexpr int kTicksAfterJumpAtMost = 64;
constexpr int kRowsAfterLastRow = 2 * 64;
constexpr int kTicksPerRowAtMost = 32;

// Plays from the song's current position until `rows` new rows have started or `ticks` ticks.
void play_rows(player::Song& song, int rows, int ticks) {
  int last_row = -1;
  int last_order = -1;
  for (int t = 0; t < ticks && rows > 0; ++t) {
    const player::Song::Tick tick = song.render_tick();
    if (tick.row != last_row || tick.order != last_order) {
      if (last_row >= 0) --rows;
      last_row = tick.row;
      last_order = tick.order;
    }
  }
}

void play_from_start(player::Song& song) {
  std::set<std::pair<int, int>> heard;
  int rows_without_new = 0;
  std::pair<int, int> current{-1, -1};
  for (int t = 0; t < kTickBudget && rows_without_new < kRowsWithoutNewOnes; ++t) {
    const player::Song::Tick tick = song.render_tick();
    const std::pair<int, int> at{tick.order, tick.row};
    if (at == current) continue;
    current = at;
    rows_without_new = heard.insert(at).second ? 0 : rows_without_new + 1;
  }
}

}  // namespace

bool rehearse_song(std::span<const std::uint8_t> file, int rate, bool stereo, std::string& why) {
  auto song = player::Song::load(file, rate, stereo, why);
  if (!song) return false;
  song->set_volume(0);
  play_from_start(*song);
  // Every order and row a jump request can reach: rows past a pattern's end land on its last.
  for (int order = 0; order < song->length(); ++order) {
    const int rows = song->rows_at(order);
    for (int row = 0; row < rows; ++row) {
      if (song->jump(order, row)) play_rows(*song, kRowsAfterJump, kTicksAfterJumpAtMost);
    }
    // Every row past the pattern's end lands on its last row, the commonest target of all; the
    // library has been seen to crash a pattern or more after such a jump. Played on longer.
    if (song->jump(order, rows - 1)) {
      play_rows(*song, kRowsAfterLastRow, kRowsAfterLastRow * kTicksPerRowAtMost);
    }
  }
  // A jump request may also come before the first tick after a restart, when the library's
  // state is another; it has been seen to crash on exactly that.
  for (int order = 0; order < song->length(); ++order) {
    for (int row : {0, song->rows_at(order) - 1}) {
      song->restart();
      if (song->jump(order, row)) play_rows(*song, kRowsAfterJump, kTicksAfterJumpAtMost);
    }
  }
  song->restart();
  play_rows(*song, kRowsAfterJump, kTicksAfterJumpAtMost);
  return true;
}

SongPreflight check_song_format(std::span<const std::uint8_t> file) {
  // Only the module family the show is made for reaches the library, not every format it knows.
  if (!player::MarkerTable::scan(file).is_mod()) {
    return {false, "not a ProTracker module (no M.K., M!K!, FLT4, 4CHN, nCHN or nnCH signature)"};
  }
  return {true, {}};
}

}  // namespace bramblix
