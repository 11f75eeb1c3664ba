// The picture of a recording: the display's frames converted for the file's encoder and
// encoded, a frame equal to the one before at next to no cost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ffmpeg_handles.h"
#include "intra_frame_pool.h"
#include "muxer.h"
#include "output_format.h"
#include "picture_place.h"
#include "recording/recorder.h"
#include "run_pool.h"
#include "scaled_picture.h"

namespace recording {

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
  FramePtr new_frame() const;
  void convert(const std::uint8_t* pixels, const std::uint8_t* dac, AVFrame* target);

  Muxer& muxer_;
  int width_ = 0;
  int height_ = 0;
  AVPixelFormat pixel_format_ = AV_PIX_FMT_NONE;
  AVStream* stream_ = nullptr;
  CodecContextPtr codec_;                  // the encoder of the scaled formats
  std::unique_ptr<IntraFramePool> pool_;   // the encoders of frames that stand alone
  std::unique_ptr<RunPool> runs_;          // the encoders of runs from a key frame
  CodecContextPtr timing_;                 // the runs' time base, for the muxer (not opened)
  FramePtr frame_;                         // the last frame converted for codec_
  std::unique_ptr<ScaledPicture> scaled_;  // for the scaled formats
  PicturePlace place_;                     // where the picture goes in an indexed frame
  bool held_ = false;  // an indexed file's last frame stands for more than one of its frames
  std::int64_t next_pts_ = 0;
};

}  // namespace recording
