// The song: a module loaded into libxmp, rendered one tracker tick at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "mod_markers.h"

namespace player {

class Song {
 public:
  // Loads a module from its file bytes for mixing at `rate` Hz, stereo or mono. Returns nullptr
  // with the reason in `why` when libxmp cannot play it.
  static std::unique_ptr<Song> load(std::span<const std::uint8_t> file, int rate, bool stereo,
                                    std::string& why);
  ~Song();
  Song(const Song&) = delete;
  Song& operator=(const Song&) = delete;

  // One tracker tick: where it is in the song and its audio (interleaved 16-bit samples, valid
  // until the next call).
  struct Tick {
    int order = 0;
    int row = 0;
    int frame = 0;  // tick within the row; 0 starts the row
    int speed = 0;  // ticks per row
    std::span<const std::int16_t> samples;
  };
  // Renders the next tick. The song loops at its end.
  Tick render_tick();

  // Back to the song's very start, with its initial speed and tempo.
  void restart();
  // The next tick rendered plays `row` of `order`. False (and nothing changes) when the song
  // has no such order or that order is a marker; a row past the pattern's end lands on its last
  // row.
  bool jump(int order, int row);
  // Master volume, 0..100 percent.
  void set_volume(int percent);

  int rate() const { return rate_; }
  int output_channels() const { return stereo_ ? 2 : 1; }
  int module_channels() const;
  int length() const;  // orders in the song
  // Rows of the pattern at `order`; 0 when there is no such order or it names no pattern.
  int rows_at(int order) const;
  const MarkerTable& markers() const { return markers_; }

 private:
  Song() = default;
  void start_player();

  struct Context;
  std::unique_ptr<Context> xmp_;
  int rate_ = 0;
  bool stereo_ = true;
  int volume_ = 100;
  MarkerTable markers_;
};

}  // namespace player
