// The song: a module loaded into libxmp, rendered one tracker tick at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "player/mod_markers.h"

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
    int tempo = 0;  // beats per minute
    int loops = 0;  // how often the song has come to its end and begun again
    std::span<const std::int16_t> samples;
  };
  // Renders the next tick. The song loops at its end.
  Tick render_tick();

  // Back to the song's very start, with its initial speed and tempo.
  void restart();
  // Back to the start, then on to the first row of `order` as if the song had played there,
  // so the speed, tempo and instruments are those the song has at that point. False (at the
  // song's start) when the song, played once through, never reaches that order.
  bool restart_at(int order);
  // The next tick rendered plays `row` of `order`. False (and nothing changes) when the song
  // has no such order or that order is a marker; a row past the pattern's end lands on its last
  // row.
  bool jump(int order, int row);
  // Whether `order` is one of the song's orders and names a pattern to play (not a marker).
  bool has_order(int order) const;
  // Master volume, 0..100 percent.
  void set_volume(int percent);
  // Stereo separation, 0 (mono) ..100 (channels panned as the song says) percent.
  void set_separation(int percent);
  // With mixing off every channel is muted: the song runs on as before (the same orders, rows,
  // ticks and tick lengths) and its ticks are silence, made without mixing the voices. For
  // when no one listens; a recording keeps mixing on.
  void set_mixing(bool on);
  bool mixing() const { return mixing_; }

  int rate() const { return rate_; }
  int output_channels() const { return stereo_ ? 2 : 1; }
  int module_channels() const;
  int length() const;  // orders in the song
  // Rows of the pattern at `order`; 0 when there is no such order or it names no pattern.
  int rows_at(int order) const;
  const MarkerTable& markers() const { return markers_; }

 private:
  Song() = default;
  bool start_player();

  struct Context;
  std::unique_ptr<Context> xmp_;
  int rate_ = 0;
  bool stereo_ = true;
  int volume_ = 100;
  int separation_ = 100;
  bool mixing_ = true;
  MarkerTable markers_;
};

}  // namespace player
