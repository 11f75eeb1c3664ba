// The picture of a recording: the display's frames converted for the file's encoder and
// encoded, a frame equal to the one before at next to no cost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ffmpeg_handles.h"
#include "muxer.h"
#include "output_format.h"
#include "pc/recorder.h"

namespace pc::recording {

class VideoEncoder {
 public:
  static std::unique_ptr<VideoEncoder> create(Muxer& muxer, const OutputFormat& format,
                                              const RecordSettings& settings, std::string& why);

  // Puts one display frame (320 x 200 indices, the DAC as written) into the next `count` frames
  // of the file. `same` says that it equals the frame given last.
  int add(const std::uint8_t* pixels, const std::uint8_t* dac, bool same, std::int64_t count);
  // Hands the encoder's last frames to the file.
  int flush();

 private:
  VideoEncoder(Muxer& muxer) : muxer_(muxer) {}
  int convert(const std::uint8_t* pixels, const std::uint8_t* dac);
  int repeat_last_packet();

  Muxer& muxer_;
  CodecContextPtr codec_;
  AVStream* stream_ = nullptr;
  FramePtr frame_;  // the last frame converted for the encoder
  SwsPtr scaler_;   // for the scaled formats
  PacketPtr last_;  // the last packet, for encoders whose every frame stands alone
  bool intra_only_ = false;
  std::int64_t next_pts_ = 0;
};

}  // namespace pc::recording
