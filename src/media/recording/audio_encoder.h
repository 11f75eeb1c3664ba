// The sound of a recording: the mixer's 16-bit samples converted to what the file's encoder
// takes (sample format, and rate where it needs its own), cut into its frames and encoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ffmpeg_handles.h"
#include "muxer.h"
#include "output_format.h"
#include "recording/recorder.h"

namespace recording {

class AudioEncoder {
 public:
  static std::unique_ptr<AudioEncoder> create(Muxer& muxer, const OutputFormat& format,
                                              const RecordSettings& settings, std::string& why);

  int add(const std::int16_t* interleaved, std::size_t frames);
  // Pads the sound with silence to `length` sample frames (at the given rate), then hands the
  // encoder's last frames to the file.
  int finish(std::int64_t length);
  std::int64_t frames_given() const { return frames_given_; }

 private:
  AudioEncoder(Muxer& muxer) : muxer_(muxer) {}
  // Converts samples (null: what the converter still holds) into the queue.
  int convert(const std::int16_t* interleaved, int frames);
  // Encodes whole encoder frames from the queue; with `all`, the rest as a last short one.
  int encode_queued(bool all);

  Muxer& muxer_;
  CodecContextPtr codec_;
  AVStream* stream_ = nullptr;
  SwrPtr converter_;
  AudioFifoPtr queue_;
  FramePtr frame_;
  int channels_ = 0;
  int frame_size_ = 0;
  std::int64_t frames_given_ = 0;
  std::int64_t next_pts_ = 0;
};

}  // namespace recording
