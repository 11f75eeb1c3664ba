#include "video_encoder.h"

#include <array>
#include <cstring>

extern "C" {
#include <libavutil/opt.h>
}

#include "pc/display.h"

namespace pc::recording {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// The display shows 320 x 200 at 4:3: a pixel is 5/6 as wide as it is high. A scaled picture
// keeps 4:3 too, whatever size it has.
AVRational display_aspect_sample_ratio(int width, int height) {
  AVRational ratio{4 * height, 3 * width};
  av_reduce(&ratio.num, &ratio.den, ratio.num, ratio.den, 1 << 30);
  return ratio;
}

void set_options(AVCodecContext* codec, const OutputFormat& format) {
  void* options = codec->priv_data;
  if (std::strcmp(format.video_codec, "ffv1") == 0) {
    // Version 3 codes slices in parallel; every frame stands alone, so one can be repeated.
    codec->level = 3;
    codec->gop_size = 1;
    codec->slices = 16;
    av_opt_set_int(options, "slicecrc", 1, 0);
    // The range coder with its own state table: half the size of Golomb-Rice for about as
    // much time.
    av_opt_set(options, "coder", "range_tab", 0);
  } else if (std::strcmp(format.video_codec, "libx264") == 0) {
    // The quality is the constant-rate factor's; a faster preset searches less and writes a
    // larger file (about 5 Mbit/s here), about 1.6 times as fast as "veryfast" for the same
    // difference from the picture given.
    av_opt_set(options, "preset", "superfast", 0);
    av_opt_set(options, "crf", "17", 0);
    av_opt_set(options, "profile", "high", 0);
    // x264's output depends on how many frames it codes at once: a fixed number keeps a
    // recording the same on any machine, however many cores it has or lends.
    codec->thread_count = 16;
  } else if (std::strcmp(format.video_codec, "libvpx-vp9") == 0) {
    codec->bit_rate = 0;  // constant quality
    av_opt_set(options, "crf", "24", 0);
    av_opt_set(options, "deadline", "realtime", 0);
    av_opt_set_int(options, "cpu-used", 8, 0);
    av_opt_set_int(options, "row-mt", 1, 0);
    av_opt_set_int(options, "tile-columns", 2, 0);
  }
}

}  // namespace

std::unique_ptr<VideoEncoder> VideoEncoder::create(Muxer& muxer, const OutputFormat& format,
                                                   const RecordSettings& settings,
                                                   std::string& why) {
  std::unique_ptr<VideoEncoder> video(new VideoEncoder(muxer));
  const AVCodec* codec = avcodec_find_encoder_by_name(format.video_codec);
  if (codec == nullptr) {
    why = std::string("no ") + format.video_codec + " encoder in this FFmpeg";
    return nullptr;
  }
  video->codec_.reset(avcodec_alloc_context3(codec));
  video->frame_.reset(av_frame_alloc());
  video->last_.reset(av_packet_alloc());
  if (video->codec_ == nullptr || video->frame_ == nullptr || video->last_ == nullptr) {
    why = "out of memory";
    return nullptr;
  }
  AVCodecContext* c = video->codec_.get();
  c->width = format.scaled ? settings.width : kWidth;
  c->height = format.scaled ? settings.height : kHeight;
  c->pix_fmt = format.scaled ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGR0;
  c->sample_aspect_ratio = display_aspect_sample_ratio(c->width, c->height);
  c->framerate = AVRational{static_cast<int>(settings.frame_rate.num),
                            static_cast<int>(settings.frame_rate.den)};
  c->time_base = av_inv_q(c->framerate);
  c->thread_count = 0;  // as many as the machine has cores
  c->flags |= muxer.codec_flags();
  if (format.scaled) {
    // Tagged as HD video is, so that players turn it back into the same colours.
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    c->color_range = AVCOL_RANGE_MPEG;
  }
  set_options(c, format);
  video->intra_only_ = !format.scaled;

  int error = avcodec_open2(c, codec, nullptr);
  if (error < 0) {
    why =
        std::string("cannot start the ") + format.video_codec + " encoder: " + av_error_text(error);
    return nullptr;
  }
  video->stream_ = muxer.add_stream(c);
  AVFrame* frame = video->frame_.get();
  frame->format = c->pix_fmt;
  frame->width = c->width;
  frame->height = c->height;
  error = video->stream_ == nullptr ? AVERROR(ENOMEM) : av_frame_get_buffer(frame, 0);
  if (error < 0) {
    why = "cannot set up the picture: " + av_error_text(error);
    return nullptr;
  }
  if (format.scaled) {
    // Nearest neighbour keeps every pixel a sharp block.
    video->scaler_.reset(sws_getContext(kWidth, kHeight, AV_PIX_FMT_PAL8, c->width, c->height,
                                        AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr));
    if (video->scaler_ == nullptr) {
      why = "cannot set up the scaler";
      return nullptr;
    }
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(video->scaler_.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  }
  return video;
}

int VideoEncoder::convert(const std::uint8_t* pixels, const std::uint8_t* dac) {
  // The encoder may still hold the last picture: a new one goes into a buffer of its own.
  const int error = av_frame_make_writable(frame_.get());
  if (error < 0) return error;
  std::array<std::uint32_t, 256> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = 0xFF000000u | static_cast<std::uint32_t>(dac_to_8bit(dac[3 * i]) << 16) |
                 static_cast<std::uint32_t>(dac_to_8bit(dac[3 * i + 1]) << 8) |
                 dac_to_8bit(dac[3 * i + 2]);
  }
  if (scaler_ != nullptr) {
    const std::uint8_t* source[4] = {pixels, reinterpret_cast<const std::uint8_t*>(palette.data()),
                                     nullptr, nullptr};
    const int stride[4] = {kWidth, 0, 0, 0};
    sws_scale(scaler_.get(), source, stride, 0, kHeight, frame_->data, frame_->linesize);
    return 0;
  }
  // BGR0 in memory is one native 32-bit word 0x..RRGGBB per pixel on this little-endian host.
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = frame_->data[0] + static_cast<std::ptrdiff_t>(y) * frame_->linesize[0];
    const std::uint8_t* indices = pixels + y * kWidth;
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t colour = palette[indices[x]];
      std::memcpy(row + 4 * x, &colour, 4);
    }
  }
  return 0;
}

int VideoEncoder::repeat_last_packet() {
  PacketPtr copy(av_packet_clone(last_.get()));
  if (copy == nullptr) return AVERROR(ENOMEM);
  copy->pts = copy->dts = next_pts_++;
  copy->duration = 1;
  return muxer_.write(copy.get(), codec_.get(), stream_);
}

int VideoEncoder::add(const std::uint8_t* pixels, const std::uint8_t* dac, bool same,
                      std::int64_t count) {
  if (count <= 0) return 0;
  if (!same) {
    int error = convert(pixels, dac);
    if (error < 0) return error;
    frame_->pts = next_pts_++;
    error = muxer_.encode(codec_.get(), stream_, frame_.get(), intra_only_ ? last_.get() : nullptr);
    if (error < 0) return error;
    --count;
  }
  for (; count > 0; --count) {
    // A frame that stands alone is repeated as it was coded; the last packet must be the last
    // frame's, which it is for an encoder that keeps no frames back.
    if (intra_only_ && last_->data != nullptr && last_->pts == frame_->pts) {
      const int error = repeat_last_packet();
      if (error < 0) return error;
      continue;
    }
    frame_->pts = next_pts_++;
    const int error = muxer_.encode(codec_.get(), stream_, frame_.get(), nullptr);
    if (error < 0) return error;
  }
  return 0;
}

int VideoEncoder::flush() {
  return muxer_.encode(codec_.get(), stream_, nullptr, nullptr);
}

}  // namespace pc::recording
