// The player's own logic, free of any audio device: it renders the song tick by tick ahead of
// what is heard, and keeps the record for the tick being heard. The audio path and the headless
// path both drive it with a position in the output stream (samples since the stream began).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "dvt_record/dvt_info.h"
#include "player/song.h"

namespace player {

class PlayerCore {
 public:
  // `record` is the shared record (its tickCounter 4-byte aligned); the core writes seq, pos,
  // tickCounter and semaphores, and takes jump requests and the volume from it.
  PlayerCore(Song& song, TDVTInfo* record);

  // Where command 3 starts the song (0 unless the show is watched from a later order). Also
  // shows that order in the record's seq at once, so the show begins with the song there.
  // False (and nothing changes) when the song has no such order to play.
  bool set_start_order(int order);

  // A command call: 3 plays from the start order, 0 resumes (starts a stopped song), anything else
  // (2 is the start waits' poll) changes nothing.
  void command(std::uint16_t command);
  // Takes a pending jump request (clearing jumpNewPos) and follows soundVolume.
  void service();
  // Renders ticks while the rendered stream ends at or before `until`, at most `max_ticks` of
  // them; their audio is appended to `out` when given. Nothing is rendered while the song is
  // stopped. False when it stopped at `max_ticks` short of `until`.
  bool mix_until(std::int64_t until, std::vector<std::int16_t>* out,
                 int max_ticks = std::numeric_limits<int>::max());
  // Whether the song's ticks are mixed or only stepped through in silence (Song::set_mixing).
  void set_mixing(bool on) { song_.set_mixing(on); }
  // Publishes every rendered tick whose first sample is at or before `heard`.
  void hear_until(std::int64_t heard);

  bool playing() const { return playing_; }
  // The first stream frame of the next tick rendered but not yet heard, if there is one.
  std::optional<std::int64_t> next_unheard() const {
    if (pending_.empty()) return std::nullopt;
    return pending_.front().start;
  }
  // How many ticks have been published so far (the stream tells the machine after each).
  std::uint64_t ticks_published() const { return published_; }
  std::int64_t mixed_end() const { return mixed_end_; }
  // The stream frame at which the song, played from its last start, first came to its end and
  // began again (the module library's loop count went up); none until it has.
  std::optional<std::int64_t> song_end() const { return song_end_; }
  // True once after a restart or a jump: audio rendered ahead is stale and should be dropped.
  bool take_flush();
  // After the device dropped its stale audio: the stream goes on from `position`.
  void continue_stream_at(std::int64_t position);

  // The song's ticks per row and beats per minute at the tick heard last (for the sync overlay;
  // safe to read from any thread).
  int heard_speed() const { return heard_speed_.load(std::memory_order_relaxed); }
  int heard_tempo() const { return heard_tempo_.load(std::memory_order_relaxed); }

  // Called at each tick published with the first sample of that tick (for measurements).
  std::function<void(std::int64_t tick_start)> on_publish;

  // The core's lock: held by whoever drives it (the stream, a command from a program) for each
  // step, and looked at by the watchdog that ends a show whose mixer hangs.
  std::mutex& mutex() { return mutex_; }

 private:
  struct PendingTick {
    std::int64_t start;
    int order, row, frame, speed, tempo;
  };
  void drop_unheard();
  void publish(const PendingTick& tick);

  Song& song_;
  TDVTInfo* record_;
  bool playing_ = false;
  bool flush_ = false;
  int start_order_ = 0;
  bool at_start_order_ = false;  // the song stands at the start order and has not played since
  int applied_volume_ = -1;
  std::int64_t mixed_end_ = 0;
  int loops_at_start_ = -1;  // the loop count of the first tick after a start; -1 until it
  std::optional<std::int64_t> song_end_;
  std::int64_t last_heard_ = 0;
  std::uint64_t published_ = 0;
  std::deque<PendingTick> pending_;
  std::atomic<int> heard_speed_{0};
  std::atomic<int> heard_tempo_{0};
  std::mutex mutex_;
};

// soundVolume as the mixer's master volume: the byte counts percent, so "/v:80" plays at 80 %,
// and anything from 100 up is full volume.
inline int volume_percent(std::uint8_t sound_volume) {
  return sound_volume > 100 ? 100 : sound_volume;
}

}  // namespace player
