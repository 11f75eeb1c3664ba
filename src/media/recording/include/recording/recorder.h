// Recording the virtual display and the music to a video file, by the file's extension:
//   .mkv   lossless: FFV1 in RGB at 320 x 200 shown at 4:3, FLAC audio
//   .mp4   for sharing: H.264 (yuv420p) scaled up by nearest neighbour, AAC audio
//   .webm  VP9 scaled up the same way, Opus audio
//   .gif   the display's own colours (its palette, one per frame where it changes), scaled up
//          by whole steps, at 50 frames a second (2 centiseconds a frame), no sound
// The file is written unnamed beside FILE and given FILE's name only once it is complete
// (files/write_file.h): a recording cut off by a kill leaves nothing, and FILE only ever names
// a plain file or nothing. Every message is one line naming the file, for the caller to put its
// program's name before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pc/display.h"

namespace recording {

// Rates as the display's own (pc/display.h): an exact number of frames a second.
using pc::FrameRate;
using pc::kDisplayFrameRate;

struct RecordSettings {
  // Frames a second in the file. The display's own rate keeps every frame; any other rate shows,
  // at each of its frames, the display frame of that moment (whole frames, never blended). A GIF
  // counts its frames in centiseconds: at the display's rate it takes 50 (2 each), and any rate
  // it takes is 100 / k for a whole k of at least 2.
  FrameRate frame_rate = kDisplayFrameRate;
  // Size of the frame in the scaled formats (.mp4, .webm, .gif; 0 x 0: 1600 x 1200, and 320 x 200
  // for a GIF); .mkv is always 320 x 200. Its pixels are square: the picture is scaled by the
  // largest whole steps that fit in the frame's largest 4:3 box, centred, with black bars
  // around it (picture_place.h).
  int width = 0;
  int height = 0;
  // The music as it is given to add_audio; channels 0 records no sound at all.
  int sample_rate = 22050;
  int channels = 2;
};

// "60", "30000/1001" or "display" (the display's own rate). Returns nothing when not a rate.
std::optional<FrameRate> parse_frame_rate(std::string_view text);
// "WxH", both even and within 320..3840 x 200..2160 (a 4K screen). Returns false when not such a
// size.
bool parse_frame_size(std::string_view text, int& width, int& height);
// The one line a user sees for an extension that cannot be recorded.
std::string supported_extensions_message(const std::string& path);

class Recorder {
 public:
  // Checks the settings, the extension and that FILE may be written (a new name or a plain file
  // no other recording is writing), then starts the file. Returns null, with one line naming
  // the file in `why`, on any failure; nothing is left on disk then.
  static std::unique_ptr<Recorder> open(const std::string& path, const RecordSettings& settings,
                                        std::string& why);

  // One call per retrace of the display: 320 x 200 colour indices, row 0 first, and the DAC as
  // written (256 triples of 6-bit values). A frame equal to the previous one costs next to
  // nothing. Returns false once the recording has failed (see error()).
  bool add_frame(const std::uint8_t* pixels, const std::uint8_t* dac);
  // Interleaved samples (channels of them per frame), the first one at time 0.
  bool add_audio(const std::int16_t* interleaved, std::size_t frames);
  // Ends the recording early or on time: flushes the encoders, pads the sound with silence to
  // the picture's length, closes the file and gives it FILE's name. Returns false, leaving FILE
  // as it was, when that fails or when not one frame was recorded.
  bool finish();
  // Gives the recording up and drops what was written; FILE is left as it was. The destructor does
  // the same for a recording that was not finished.
  void abort();
  ~Recorder();

  // Why the recording failed: one line naming the file.
  const std::string& error() const;
  // Display frames given, frames in the file, and the file's length in seconds.
  std::int64_t frames_given() const;
  std::int64_t frames_written() const;
  double seconds() const;

  class Impl;
  explicit Recorder(std::unique_ptr<Impl> impl);
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace recording
