// A recording read back through FFmpeg's demuxers and decoders, for the tests to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace recording_test {

struct DecodedFile {
  bool ok = false;
  std::string container;
  std::string video_codec;
  std::string audio_codec;
  int width = 0;
  int height = 0;
  int sar_num = 0;  // sample aspect ratio
  int sar_den = 0;
  int rate_num = 0;  // the video stream's frame rate
  int rate_den = 0;
  // Every decoded picture as RGB, 3 bytes a pixel, row 0 first.
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<double> frame_seconds;  // when each picture starts
  double video_seconds = 0;           // from the first picture's start to the last one's end
  double audio_seconds = 0;           // from the first picture's start to the sound's end
  int audio_rate = 0;
  int audio_channels = 0;
  std::vector<std::int16_t> samples;  // the decoded sound, interleaved (16-bit sound only)
};

DecodedFile decode_file(const std::string& path);

}  // namespace recording_test
