/*
 * Turns the song position heard, or the frame number when there is no player, into the moment an
 * effect draws from. With a player, rows heard drive the clock, and order and beat changes record
 * the clock value that section_frame and beat_frame count from. The clock is therefore updated
 * before those changes are looked at.
 */
#include "parts/song_moment.h"

#include <algorithm>

namespace parts {

bool SongFollower::Next(std::uint32_t frame, bool player, SongPosition now, std::int64_t elapsed_ns,
                        SongMoment& moment) {
  moment.player = player;
  if (!player) {
    if (frame >= kFramesWithoutPlayer || elapsed_ns >= kTimeWithoutPlayerNs) return false;
    const int f = static_cast<int>(frame);
    moment.clock = f;
    moment.section = f / kFramesPerSection;
    moment.section_frame = f % kFramesPerSection;
    moment.row = moment.section_frame * kRowsPerPattern / kFramesPerSection;
    moment.beat_frame = moment.section_frame % (kFramesPerSection / 4);
    moment.rows_left =
        static_cast<int>(kFramesWithoutPlayer - frame) * kRowsPerPattern / kFramesPerSection;
    return true;
  }
  (void)frame;
  if (Reached(now, end_)) return false;
  // Rows heard since the start: a step forward counts as the rows it covers, a jump as one.
  const int line = now.seq * kRowsPerPattern + now.row;
  if (last_line_ >= 0 && line != last_line_) {
    const int step = line - last_line_;
    rows_heard_ += step > 0 && step <= 4 * kRowsPerPattern ? step : 1;
  }
  last_line_ = line;
  // Eight rows heard give 8 * 841 / 100 = 67; a clock already there or past it still gains one, so
  // it never stands still or runs back.
  clock_ = std::max(clock_ + 1, rows_heard_ * kFramesPerRowX100 / 100);

  if (last_seq_ < 0) {
    last_seq_ = now.seq;
  } else if (now.seq != last_seq_) {
    last_seq_ = now.seq;
    ++section_;
    section_start_ = clock_;
    // A new order restarts the beat here because going from row 0 to the next order's row 0 leaves
    // `beat` unchanged.
    beat_start_ = clock_;
  }
  const int beat = now.row / 16;
  if (beat != last_beat_) {
    if (last_beat_ >= 0) beat_start_ = clock_;
    last_beat_ = beat;
  }
  moment.clock = clock_;
  moment.section = section_;
  moment.section_frame = clock_ - section_start_;
  moment.row = now.row;
  moment.beat_frame = clock_ - beat_start_;
  moment.rows_left = (end_.seq - now.seq) * kRowsPerPattern + end_.row - now.row;
  return true;
}

}  // namespace parts
