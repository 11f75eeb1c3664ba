#include "video_encoder.h"

#include <algorithm>
#include <array>
#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include "pc/display.h"

extern "C" {
#include <libavutil/cpu.h>
}

namespace recording {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Runs coded at once at most: each encoder holds tens of MB, and four already code faster than
// one encoder on every core.
constexpr int kRunWorkers = 4;

// The display shows 320 x 200 at 4:3: a pixel is 5/6 as wide as it is high. A scaled frame has
// square pixels, the picture placed in it by whole steps (picture_place.h).
AVRational sample_aspect_ratio(const OutputFormat& format) {
  return format.scaled ? AVRational{1, 1} : AVRational{5, 6};
}

void set_options(AVCodecContext* codec, const OutputFormat& format) {
  void* options = codec->priv_data;
  if (std::strcmp(format.video_codec, "ffv1") == 0) {
    // Version 3, in slices that a player decodes in parallel. Every frame stands alone, so
    // frames are coded side by side and a frame can be repeated as it was coded.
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
  } else if (std::strcmp(format.video_codec, "gif") == 0) {
    // Whole frames: this encoder crops a frame to what changed, and makes pixels that stayed
    // transparent, by comparing colour indices alone, which shows the wrong colours once the
    // palette has changed in between. A frame that stays is no frame of its own instead (add).
    av_opt_set(options, "gifflags", "0", 0);
  } else if (std::strcmp(format.video_codec, "libvpx-vp9") == 0) {
    codec->bit_rate = 0;  // constant quality
    av_opt_set(options, "crf", "24", 0);
    av_opt_set(options, "deadline", "realtime", 0);
    av_opt_set_int(options, "cpu-used", 8, 0);
    av_opt_set_int(options, "row-mt", 1, 0);
    av_opt_set_int(options, "tile-columns", 2, 0);
    // No frames held ahead: coding in real time decides each frame as it comes, and at 1600 x
    // 1200 the 25 frames libvpx would hold take about 100 MB an encoder, several at once.
    av_opt_set_int(options, "lag-in-frames", 0, 0);
  }
}

// An encoder for the file's picture, opened.
CodecContextPtr open_encoder(const AVCodec* codec, const OutputFormat& format,
                             const RecordSettings& settings, int flags, int threads,
                             std::string& why) {
  CodecContextPtr context(avcodec_alloc_context3(codec));
  if (context == nullptr) {
    why = "out of memory";
    return nullptr;
  }
  AVCodecContext* c = context.get();
  c->width = format.scaled ? settings.width : kWidth;
  c->height = format.scaled ? settings.height : kHeight;
  c->pix_fmt = format.indexed  ? AV_PIX_FMT_PAL8
               : format.scaled ? AV_PIX_FMT_YUV420P
                               : AV_PIX_FMT_BGR0;
  c->sample_aspect_ratio = sample_aspect_ratio(format);
  c->framerate = AVRational{static_cast<int>(settings.frame_rate.num),
                            static_cast<int>(settings.frame_rate.den)};
  c->time_base = av_inv_q(c->framerate);
  c->thread_count = threads;  // 0: as many as the machine has cores
  c->flags |= flags;
  if (format.scaled && !format.indexed) {
    // Tagged as HD video is, so that players turn it back into the same colours.
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    c->color_range = AVCOL_RANGE_MPEG;
  }
  set_options(c, format);
  const int error = avcodec_open2(c, codec, nullptr);
  if (error < 0) {
    why =
        std::string("cannot start the ") + format.video_codec + " encoder: " + av_error_text(error);
    return nullptr;
  }
  return context;
}

bool same_headers(const AVCodecContext* a, const AVCodecContext* b) {
  return a->extradata_size == b->extradata_size &&
         (a->extradata_size == 0 || std::memcmp(a->extradata, b->extradata,
                                                static_cast<std::size_t>(a->extradata_size)) == 0);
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
  // Frames that stand alone are coded one per core, runs one per thread, the others by one
  // encoder's threads.
  const int encoders = format.scaled ? 1 : std::clamp(av_cpu_count(), 1, 16);
  const int threads = format.scaled && !format.in_runs ? 0 : 1;
  std::vector<CodecContextPtr> contexts;
  for (int i = 0; i < encoders; ++i) {
    contexts.push_back(open_encoder(codec, format, settings, muxer.codec_flags(), threads, why));
    if (contexts.back() == nullptr) return nullptr;
    if (!same_headers(contexts.front().get(), contexts.back().get())) {
      why = std::string("the ") + format.video_codec + " encoders do not agree on their headers";
      return nullptr;
    }
  }
  const AVCodecContext* c = contexts.front().get();
  video->width_ = c->width;
  video->height_ = c->height;
  video->pixel_format_ = c->pix_fmt;
  video->stream_ = muxer.add_stream(c);
  video->frame_ = video->new_frame();
  if (video->stream_ == nullptr || video->frame_ == nullptr) {
    why = "out of memory";
    return nullptr;
  }
  video->place_ = place_picture(c->width, c->height);
  if (format.indexed) {
    video->codec_ = std::move(contexts.front());
  } else if (format.in_runs) {
    // Each run's encoder is opened as the first was; the first itself is not kept (an encoder
    // holds tens of MB), only its time base for the muxer.
    video->timing_.reset(avcodec_alloc_context3(codec));
    if (video->timing_ == nullptr) {
      why = "out of memory";
      return nullptr;
    }
    video->timing_->codec_type = AVMEDIA_TYPE_VIDEO;
    video->timing_->time_base = c->time_base;
    const int flags = muxer.codec_flags();
    const int width = c->width;
    const int height = c->height;
    VideoEncoder* self = video.get();
    auto open = [codec, &format, settings, flags] {
      std::string ignored;
      return open_encoder(codec, format, settings, flags, 1, ignored);
    };
    auto converter = [width, height] {
      std::string ignored;
      return ScaledPicture::create(width, height, ignored);
    };
    video->runs_ = std::make_unique<RunPool>(
        muxer, video->stream_, video->timing_.get(), open, converter,
        [self] { return self->new_frame(); }, std::clamp(av_cpu_count(), 1, kRunWorkers));
  } else if (format.scaled) {
    video->scaled_ = ScaledPicture::create(c->width, c->height, why);
    if (video->scaled_ == nullptr) return nullptr;
    video->codec_ = std::move(contexts.front());
  } else {
    video->pool_ = std::make_unique<IntraFramePool>(muxer, video->stream_, std::move(contexts));
  }
  return video;
}

FramePtr VideoEncoder::new_frame() const {
  FramePtr frame(av_frame_alloc());
  if (frame == nullptr) return nullptr;
  frame->format = pixel_format_;
  frame->width = width_;
  frame->height = height_;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
  return frame;
}

void VideoEncoder::convert(const std::uint8_t* pixels, const std::uint8_t* dac, AVFrame* target) {
  const std::array<std::uint32_t, 256> palette = argb_palette(dac);
  if (pixel_format_ == AV_PIX_FMT_PAL8) {
    // Each colour by the first entry that holds it: the GIF encoder maps a colour that a palette
    // holds twice to entry 0 when it writes a palette of a frame's own.
    std::array<std::uint8_t, 256> first{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
      std::size_t j = 0;
      while (palette[j] != palette[i]) ++j;
      first[i] = static_cast<std::uint8_t>(j);
    }
    std::array<std::uint8_t, kWidth * kHeight> indices;
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = first[pixels[i]];
    // The bars in the palette's darkest colour: black where the palette has it, as it nearly
    // always does.
    std::size_t darkest = 0;
    const auto level = [&](std::size_t n) { return dac[3 * n] + dac[3 * n + 1] + dac[3 * n + 2]; };
    for (std::size_t i = 1; i < palette.size(); ++i) {
      if (level(i) < level(darkest)) darkest = i;
    }
    scale_indices(indices.data(), place_, width_, height_, first[darkest], target->data[0],
                  target->linesize[0]);
    std::memcpy(target->data[1], palette.data(), sizeof palette);
    return;
  }
  if (scaled_ != nullptr) {
    scaled_->convert(pixels, dac, target);
    return;
  }
  // BGR0 in memory is one native 32-bit word 0x..RRGGBB per pixel on this little-endian host.
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = target->data[0] + static_cast<std::ptrdiff_t>(y) * target->linesize[0];
    const std::uint8_t* indices = pixels + y * kWidth;
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t colour = palette[indices[x]];
      std::memcpy(row + 4 * x, &colour, 4);
    }
  }
}

int VideoEncoder::add(const std::uint8_t* pixels, const std::uint8_t* dac, bool same,
                      std::int64_t count) {
  if (count <= 0) return 0;
  if (runs_ != nullptr) return runs_->add(pixels, dac, same, count);
  if (pool_ != nullptr) {
    // Each frame in a buffer of its own, as it waits for an encoder; a repeat is the packet
    // of the frame before, as it was coded.
    if (!same) {
      FramePtr frame = new_frame();
      if (frame == nullptr) return AVERROR(ENOMEM);
      convert(pixels, dac, frame.get());
      frame->pts = next_pts_++;
      const int error = pool_->encode(std::move(frame));
      if (error < 0) return error;
      --count;
    }
    for (; count > 0; --count) {
      const int error = pool_->repeat(next_pts_++);
      if (error < 0) return error;
    }
    return 0;
  }
  if (pixel_format_ == AV_PIX_FMT_PAL8) {
    // A frame that stays as it was lengthens the one before: a GIF gives each frame its own
    // delay (the container takes it from the next frame's time).
    if (!same) {
      const int error = av_frame_make_writable(frame_.get());
      if (error < 0) return error;
      convert(pixels, dac, frame_.get());
      frame_->pts = next_pts_;
      if (const int sent = muxer_.encode(codec_.get(), stream_, frame_.get(), nullptr); sent < 0) {
        return sent;
      }
    }
    next_pts_ += count;
    held_ = same || count > 1;
    return 0;
  }
  if (!same) {
    // The encoder may still hold the last picture: a new one goes into a buffer of its own.
    const int error = av_frame_make_writable(frame_.get());
    if (error < 0) return error;
    convert(pixels, dac, frame_.get());
  }
  for (; count > 0; --count) {
    frame_->pts = next_pts_++;
    const int error = muxer_.encode(codec_.get(), stream_, frame_.get(), nullptr);
    if (error < 0) return error;
  }
  return 0;
}

int VideoEncoder::flush() {
  if (held_ && pixel_format_ == AV_PIX_FMT_PAL8) {
    // The last picture once more as the file's last frame, so that the file ends on time.
    frame_->pts = next_pts_ - 1;
    if (const int error = muxer_.encode(codec_.get(), stream_, frame_.get(), nullptr); error < 0) {
      return error;
    }
    held_ = false;
  }
  if (runs_ != nullptr) return runs_->flush();
  return pool_ != nullptr ? pool_->flush() : muxer_.encode(codec_.get(), stream_, nullptr, nullptr);
}

}  // namespace recording
