// Arbitrary bytes as the song, taken the way the player takes it: first the check in its
// sandboxed child, and only a song that passed it is loaded here, its markers scanned, and
// played tick by tick with jump requests arriving through the record. The last bytes of the
// input name the jumps. A crash here is a song the check should have refused.
//
// The check's child is long-lived (song_check_worker.h): the same confinement, limits and
// rehearsal as the player's one child per song, without a fork per input. Small songs keep the
// rehearsal short, and songs of more than a few orders are passed over. A campaign of nine jobs
// over one corpus, seeded with fuzz/song_seeds:
//   ASAN_OPTIONS=quarantine_size_mb=32:malloc_context_size=8 build-fuzz/fuzz/song_fuzz -fork=9
//     -ignore_crashes=1 -timeout=60 -max_len=4096 -runs=11000000 CORPUS fuzz/song_seeds
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "pc/shared.h"
#include "player/mod_layout.h"
#include "player/player_core.h"
#include "player/song.h"
#include "player/stream_driver.h"
#include "song_check_worker.h"

namespace {

constexpr int kRate = 8000;  // the lowest mixing rate: the same code, less of it per tick
constexpr std::int64_t kStepNs = 20'000'000;
constexpr int kJumps = 8;
constexpr int kStepsPerJump = 12;
// Songs of more orders are passed over: the check plays on from every row of every order, so
// its time grows with them (a 128-order song takes seconds instead of milliseconds), and each
// order is played by the same code.
constexpr std::uint8_t kOrdersAtMost = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  if (size > mod_layout::kSongLengthAt && data[mod_layout::kSongLengthAt] > kOrdersAtMost) return 0;
  static fuzz::SongCheckWorker check(kRate, true);
  if (!check.check(file).playable) return 0;

  std::string why;
  auto song = player::Song::load(file, kRate, true, why);
  if (!song) __builtin_trap();  // the check loaded it; so must the player
  alignas(4) std::uint8_t storage[sizeof(TDVTInfo) + 8] = {};
  // Placed so that tickCounter (offset 293) is 4-byte aligned, as in the resident area.
  auto* record = reinterpret_cast<TDVTInfo*>(storage + 3);
  record->soundVolume = 64;
  player::PlayerCore core(*song, record);
  core.command(3);

  std::int64_t now = 0;
  for (int jump = 0; jump < kJumps; ++jump) {
    const std::size_t at = size >= 2 * kJumps ? size - 2 * kJumps + 2 * jump : 0;
    if (at + 1 < size) {
      pc::shared_store8(&record->jumpPosSeq, data[at]);
      pc::shared_store8(&record->jumpPosNote, data[at + 1]);
      pc::shared_store8(&record->jumpNewPos, 1);
    }
    for (int step = 0; step < kStepsPerJump; ++step) {
      now += kStepNs;
      player::step_on_clock(core, kRate, now);
    }
  }
  return 0;
}
