/*
 * Renders the song tick by tick ahead of the listener and publishes a tick to the shared record
 * once it is heard. mix_until queues ticks in pending_ by their first stream frame, and hear_until
 * takes them off in order. mixed_end_ is where the next tick will start; last_heard_ is how far
 * the listener is. A restart or jump moves the song and drops what was queued, and take_flush then
 * reports once that sound already handed out is stale. Nothing here locks, so callers must hold
 * the core's lock.
 */
#include "player/player_core.h"

#include <algorithm>

#include "pc/shared.h"

namespace player {

PlayerCore::PlayerCore(Song& song, TDVTInfo* record) : song_(song), record_(record) {}

bool PlayerCore::set_start_order(int order) {
  if (!song_.restart_at(order)) return false;
  start_order_ = order;
  // True only while stopped, since a playing song moves on from here with the next tick.
  at_start_order_ = !playing_;
  pc::shared_store8(&record_->seq, static_cast<std::uint8_t>(order));
  pc::shared_store8(&record_->pos, 0);
  return true;
}

void PlayerCore::command(std::uint16_t command) {
  if (command == 3) {
    // Playing up to the start order takes a moment; the song was left there when it was set.
    if (!at_start_order_) song_.restart_at(start_order_);
    at_start_order_ = false;
    drop_unheard();
    playing_ = true;
    // -1 means not known yet: the first tick mixed after the restart sets the loop count that
    // later ones are compared with.
    loops_at_start_ = -1;
    song_end_.reset();
  } else if (command == 0 && !playing_) {
    at_start_order_ = false;
    // The stream stood still while stopped; the song starts where the listener is now.
    mixed_end_ = std::max(mixed_end_, last_heard_);
    playing_ = true;
  }
}

void PlayerCore::service() {
  if (pc::shared_load8(&record_->jumpNewPos) != 0) {
    const int order = pc::shared_load8(&record_->jumpPosSeq);
    const int row = pc::shared_load8(&record_->jumpPosNote);
    if (song_.jump(order, row)) drop_unheard();
    // Cleared after the order and row were read, and also when the song refuses the jump, so that
    // the request is not tried again.
    pc::shared_store8(&record_->jumpNewPos, 0);
  }
  const int volume = volume_percent(pc::shared_load8(&record_->soundVolume));
  if (volume != applied_volume_) {
    song_.set_volume(volume);
    applied_volume_ = volume;
  }
}

// A tick starting exactly at `until` is rendered too: with ticks of 441 frames, from 0 until 882,
// three are rendered and mixed_end_ becomes 1323. False means max_ticks ran out with a tick still
// due.
bool PlayerCore::mix_until(std::int64_t until, std::vector<std::int16_t>* out, int max_ticks) {
  for (int n = 0; playing_ && mixed_end_ <= until; ++n) {
    if (n == max_ticks) return false;
    const Song::Tick tick = song_.render_tick();
    if (loops_at_start_ < 0) loops_at_start_ = tick.loops;
    if (tick.loops != loops_at_start_ && !song_end_) song_end_ = mixed_end_;
    pending_.push_back({mixed_end_, tick.order, tick.row, tick.frame, tick.speed, tick.tempo});
    const auto frames = static_cast<std::int64_t>(tick.samples.size()) / song_.output_channels();
    // At least one frame, or ticks without samples would keep the loop from ending.
    mixed_end_ += std::max<std::int64_t>(frames, 1);
    if (out != nullptr) out->insert(out->end(), tick.samples.begin(), tick.samples.end());
  }
  return true;
}

void PlayerCore::hear_until(std::int64_t heard) {
  last_heard_ = std::max(last_heard_, heard);
  while (!pending_.empty() && pending_.front().start <= heard) {
    publish(pending_.front());
    pending_.pop_front();
  }
}

void PlayerCore::publish(const PendingTick& tick) {
  pc::shared_store8(&record_->pos, static_cast<std::uint8_t>(tick.row));
  pc::shared_store8(&record_->seq, static_cast<std::uint8_t>(tick.order));
  if (tick.frame == 0) {
    for (std::uint8_t sem : song_.markers().at(tick.order, tick.row)) {
      pc::shared_store8(&record_->semaphores[sem], 1);
    }
  }
  pc::shared_fetch_add32(&record_->tickCounter, 1);
  ++published_;
  heard_speed_.store(tick.speed, std::memory_order_relaxed);
  heard_tempo_.store(tick.tempo, std::memory_order_relaxed);
  if (on_publish) on_publish(tick.start);
}

// With 500 heard and ticks waiting at 882 and 1323, the new sound starts at 882. With nothing
// waiting it starts at mixed_end_, but not before last_heard_.
void PlayerCore::drop_unheard() {
  // What was rendered but not yet heard is replaced from its first sample on.
  if (!pending_.empty()) mixed_end_ = pending_.front().start;
  mixed_end_ = std::max(mixed_end_, last_heard_);
  pending_.clear();
  flush_ = true;
}

bool PlayerCore::take_flush() {
  const bool f = flush_;
  flush_ = false;
  return f;
}

void PlayerCore::continue_stream_at(std::int64_t position) {
  mixed_end_ = position;
  // Lowered with the position, or the next drop_unheard would push mixed_end_ back up to the old
  // value.
  last_heard_ = std::min(last_heard_, position);
}

}  // namespace player
