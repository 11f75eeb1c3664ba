// The file formats a recording can be written in, chosen by the file's extension.
#pragma once

#include <string>

namespace recording {

struct OutputFormat {
  const char* extension;    // ".mkv"
  const char* muxer;        // FFmpeg's name of the container
  const char* video_codec;  // FFmpeg's name of the encoder
  const char* audio_codec;  // null: the format holds no sound
  bool scaled;     // picture scaled up to the settings' size, in yuv420p; else 320 x 200 RGB
  int audio_rate;  // the rate the audio encoder wants; 0 for the rate given
  // The display's own indices and palette, a palette per frame (GIF): scaled, never converted.
  bool indexed = false;
  // The frame's size when the settings give none.
  int default_width = 1600;
  int default_height = 1200;
  // Coded in runs from a key frame, several at once (run_pool.h), not by one encoder's threads.
  bool in_runs = false;
};

// The format for `path`'s extension (case does not matter), or null.
const OutputFormat* format_for_path(const std::string& path);
// ".mkv, .mp4, .webm or .gif"
std::string supported_extensions();

}  // namespace recording
