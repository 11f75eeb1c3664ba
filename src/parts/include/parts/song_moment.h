// What a part has seen of the song when it draws a frame, and where it ends. A frame's content
// depends only on its number and on this, never on the clock, so the same song positions give
// the same pictures.
#pragma once

#include <cstdint>

namespace parts {

// A song position: order `seq`, pattern row `row`. A part runs until the song reaches it.
struct SongPosition {
  std::uint8_t seq = 0;
  std::uint8_t row = 0;
};

// Rows of a ProTracker pattern.
inline constexpr int kRowsPerPattern = 64;

// Without a player a part shows itself for this many frames (10 s at 70 frames a second), in
// sections of kFramesPerSection standing in for the song's orders; it also ends once this much
// machine time has passed, in case frames were dropped.
inline constexpr std::uint32_t kFramesWithoutPlayer = 700;
inline constexpr int kFramesPerSection = 175;
inline constexpr std::int64_t kTimeWithoutPlayerNs = 12'000'000'000;

// Song time is counted in frames of the display (70 a second): it advances by one each frame
// drawn and catches up with the rows heard when frames were dropped (a busy or fast-running
// machine), so the effects keep step with the music either way.
inline constexpr int kFramesPerRowX100 = 841;  // 70.086 frames a second, 8.33 rows a second

struct SongMoment {
  bool player = false;    // a player answered; otherwise the moment is made up from frames
  int clock = 0;          // song time since the part began
  int section = 0;        // order changes seen since the part began
  int section_frame = 0;  // song time since the section began
  int row = 0;            // pattern row being heard, 0..63
  int beat_frame = 0;     // song time since the last beat (every 16 rows, and each new section)
  int rows_left = 0;      // rows until the part's end position
};

// Keeps the moment up to date frame by frame.
class SongFollower {
 public:
  explicit SongFollower(SongPosition end) : end_(end) {}
  // The moment for frame `frame` (counting from 0, one call per frame), or false once the part
  // has reached its end. `player` tells whether a player answered; `now` is the song position
  // it plays (ignored without one); `elapsed_ns` the machine time since the part began.
  bool Next(std::uint32_t frame, bool player, SongPosition now, std::int64_t elapsed_ns,
            SongMoment& moment);

 private:
  SongPosition end_;
  int last_seq_ = -1;
  int last_line_ = -1;  // last position heard, as seq * 64 + row
  int last_beat_ = -1;
  int rows_heard_ = 0;
  int clock_ = -1;
  int section_start_ = 0;
  int beat_start_ = 0;
  int section_ = 0;
};

// True when `now` is at or past `end`.
constexpr bool Reached(SongPosition now, SongPosition end) {
  return now.seq > end.seq || (now.seq == end.seq && now.row >= end.row);
}

}  // namespace parts
