// The end of the show: the music fades to silence instead of stopping dead.
#pragma once

#include <cstdint>
#include <span>

namespace player {

class FadeOut {
 public:
  // A fade over `seconds` of a stream at `rate` frames a second, `channels` samples a frame.
  FadeOut(int rate, int channels, double seconds);

  // Scales the next samples of the stream by the fade's gain at their place in it, which falls
  // from 1 to 0 along a square curve (even steps of loudness to the ear); after the fade's end,
  // silence.
  void apply(std::span<std::int16_t> samples);
  // Every frame of the fade has been through apply.
  bool finished() const { return done_ >= frames_; }

 private:
  int channels_;
  std::int64_t frames_;
  std::int64_t done_ = 0;
  int channel_ = 0;  // where the next sample falls within its frame
};

}  // namespace player
