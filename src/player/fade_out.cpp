/*
 * Fades interleaved samples to silence, keeping its place between calls, so a buffer may end
 * mid-frame.
 */
#include "player/fade_out.h"

#include <algorithm>

namespace player {

FadeOut::FadeOut(int rate, int channels, double seconds)
    : channels_(std::max(channels, 1)),
      frames_(std::max<std::int64_t>(static_cast<std::int64_t>(rate * seconds), 1)) {}

void FadeOut::apply(std::span<std::int16_t> samples) {
  for (std::int16_t& sample : samples) {
    const double left = done_ < frames_ ? 1.0 - static_cast<double>(done_) / frames_ : 0.0;
    // Halfway through, left is 0.5, so 1000 becomes 250.
    sample = static_cast<std::int16_t>(sample * left * left);
    // All channels of a frame share one gain.
    if (++channel_ == channels_) {
      channel_ = 0;
      ++done_;
    }
  }
}

}  // namespace player
