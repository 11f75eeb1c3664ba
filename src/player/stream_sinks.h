// The two places the stream goes, each in a file of its own: the audio device (device_sink.cpp),
// or nowhere at the pace of the machine clock, handing what it mixes to a tap (clock_sink.cpp).
#pragma once

#include <memory>

#include "player/audio_output.h"
#include "player/stream_driver.h"

namespace player {

std::unique_ptr<StreamSink> device_sink(std::unique_ptr<AudioOutput> audio);
// Mixes only when `mix` or a `tap` wants the samples: otherwise the song only keeps time.
std::unique_ptr<StreamSink> clock_sink(int rate, bool mix, MixedAudioTap* tap);

}  // namespace player
