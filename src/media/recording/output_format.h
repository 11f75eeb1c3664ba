// The file formats a recording can be written in, chosen by the file's extension.
#pragma once

#include <string>

namespace recording {

struct OutputFormat {
  const char* extension;    // ".mkv"
  const char* muxer;        // FFmpeg's name of the container
  const char* video_codec;  // FFmpeg's name of the encoder
  const char* audio_codec;
  bool scaled;     // picture scaled up to the settings' size, in yuv420p; else 320 x 200 RGB
  int audio_rate;  // the rate the audio encoder wants; 0 for the rate given
};

// The format for `path`'s extension (case does not matter), or null.
const OutputFormat* format_for_path(const std::string& path);
// ".mkv, .mp4 or .webm"
std::string supported_extensions();

}  // namespace recording
