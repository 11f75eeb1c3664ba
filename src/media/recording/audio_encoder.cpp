/*
 * Carries interleaved 16-bit samples through a converter into a FIFO, cuts the FIFO into frames
 * and passes those to the muxer for encoding. create() must succeed first; add() can then be
 * called repeatedly, and finish() once at the end, since it drains converter, queue and encoder in
 * that order. Two clocks are kept: frames_given_ counts sample frames at the caller's rate,
 * next_pts_ at the encoder's. Errors come back as negative FFmpeg codes, and 0 means success.
 */
#include "audio_encoder.h"

#include <algorithm>
#include <vector>

namespace recording {

namespace {

// The rate closest above `rate` among those the encoder takes (the highest when none is).
int supported_rate(const AVCodec* codec, int rate) {
  // A null list means the encoder states no limits, so the rate passes unchanged. Otherwise the
  // list ends at 0 and need not be sorted: with 48000, 24000 and 16000, a rate of 22050 gives
  // 24000, and 96000 gives 48000.
  if (codec->supported_samplerates == nullptr) return rate;
  int best = 0;
  int highest = 0;
  for (const int* r = codec->supported_samplerates; *r != 0; ++r) {
    if (*r == rate) return rate;
    highest = std::max(highest, *r);
    if (*r > rate && (best == 0 || *r < best)) best = *r;
  }
  return best != 0 ? best : highest;
}

}  // namespace

// The encoder is opened before the converter and queue are made, because they take their sample
// format, rate and frame size from it. On failure the owning handles free whatever was made so
// far.
std::unique_ptr<AudioEncoder> AudioEncoder::create(Muxer& muxer, const OutputFormat& format,
                                                   const RecordSettings& settings,
                                                   std::string& why) {
  std::unique_ptr<AudioEncoder> audio(new AudioEncoder(muxer));
  const AVCodec* codec = avcodec_find_encoder_by_name(format.audio_codec);
  if (codec == nullptr || codec->sample_fmts == nullptr) {
    why = std::string("no ") + format.audio_codec + " encoder in this FFmpeg";
    return nullptr;
  }
  audio->codec_.reset(avcodec_alloc_context3(codec));
  audio->frame_.reset(av_frame_alloc());
  if (audio->codec_ == nullptr || audio->frame_ == nullptr) {
    why = "out of memory";
    return nullptr;
  }
  AVCodecContext* c = audio->codec_.get();
  audio->channels_ = settings.channels;
  c->sample_fmt = codec->sample_fmts[0];
  c->sample_rate =
      supported_rate(codec, format.audio_rate != 0 ? format.audio_rate : settings.sample_rate);
  av_channel_layout_default(&c->ch_layout, settings.channels);
  // One tick is one sample at the encoder's rate, which lets next_pts_ advance by plain sample
  // counts.
  c->time_base = AVRational{1, c->sample_rate};
  c->bit_rate = 64000 * settings.channels;  // the lossy encoders: plenty for a tracker song
  c->flags |= muxer.codec_flags();
  int error = avcodec_open2(c, codec, nullptr);
  if (error < 0) {
    why =
        std::string("cannot start the ") + format.audio_codec + " encoder: " + av_error_text(error);
    return nullptr;
  }
  audio->stream_ = muxer.add_stream(c);
  const bool any_size = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
  audio->frame_size_ = c->frame_size > 0 && !any_size ? c->frame_size : 4096;

  AVChannelLayout layout{};
  av_channel_layout_default(&layout, settings.channels);
  SwrContext* converter = nullptr;
  error = swr_alloc_set_opts2(&converter, &c->ch_layout, c->sample_fmt, c->sample_rate, &layout,
                              AV_SAMPLE_FMT_S16, settings.sample_rate, 0, nullptr);
  // Owned before the error is looked at, so the failure return frees the converter too.
  audio->converter_.reset(converter);
  av_channel_layout_uninit(&layout);
  if (error >= 0) error = swr_init(converter);
  // The size is only a start: the FIFO grows when a write needs more room.
  audio->queue_.reset(av_audio_fifo_alloc(c->sample_fmt, settings.channels, audio->frame_size_));
  if (error < 0 || audio->stream_ == nullptr || audio->queue_ == nullptr) {
    why = "cannot set up the sound conversion: " + av_error_text(error);
    return nullptr;
  }
  return audio;
}

int AudioEncoder::convert(const std::int16_t* interleaved, int frames) {
  const std::uint8_t* input[1] = {reinterpret_cast<const std::uint8_t*>(interleaved)};
  // An upper bound that includes samples held back from earlier calls; with 0 frames, it covers
  // what a flush can still yield.
  const int room = swr_get_out_samples(converter_.get(), frames);
  if (room <= 0) return room;
  std::uint8_t** output = nullptr;
  int error =
      av_samples_alloc_array_and_samples(&output, nullptr, channels_, room, codec_->sample_fmt, 0);
  if (error < 0) return error;
  const int converted =
      swr_convert(converter_.get(), output, room, interleaved != nullptr ? input : nullptr, frames);
  error = converted;
  if (converted > 0) {
    error = av_audio_fifo_write(queue_.get(), reinterpret_cast<void**>(output), converted);
  }
  // One block holds the samples of all planes, with its address in output[0]; the pointer array is
  // a separate block, so it is freed second.
  av_freep(&output[0]);
  av_freep(&output);
  return error < 0 ? error : 0;
}

// With a frame size of 1024 and 2500 samples queued, two frames go out at times 0 and 1024, and
// 452 samples wait for more sound. With `all`, those 452 follow at time 2048, alone or filled up
// with 572 samples of silence.
int AudioEncoder::encode_queued(bool all) {
  AVFrame* frame = frame_.get();
  while (av_audio_fifo_size(queue_.get()) >= (all ? 1 : frame_size_)) {
    // Drops the previous buffer and resets the fields, which is why format, rate and layout are
    // set again for each frame.
    av_frame_unref(frame);
    frame->nb_samples = std::min(frame_size_, av_audio_fifo_size(queue_.get()));
    frame->format = codec_->sample_fmt;
    frame->sample_rate = codec_->sample_rate;
    int error = av_channel_layout_copy(&frame->ch_layout, &codec_->ch_layout);
    if (error >= 0) error = av_frame_get_buffer(frame, 0);
    if (error < 0) return error;
    // An encoder that wants whole frames gets the last one filled up with silence.
    const bool whole = (codec_->codec->capabilities &
                        (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) == 0;
    if (whole && frame->nb_samples < frame_size_) {
      const int samples = frame->nb_samples;
      // The buffer just allocated was sized for the short count, so a full-sized one replaces it
      // before the silence is written behind the samples.
      av_frame_unref(frame);
      frame->nb_samples = frame_size_;
      frame->format = codec_->sample_fmt;
      frame->sample_rate = codec_->sample_rate;
      error = av_channel_layout_copy(&frame->ch_layout, &codec_->ch_layout);
      if (error >= 0) error = av_frame_get_buffer(frame, 0);
      if (error < 0) return error;
      av_samples_set_silence(frame->extended_data, samples, frame_size_ - samples, channels_,
                             codec_->sample_fmt);
      frame->nb_samples = frame_size_;
      av_audio_fifo_read(queue_.get(), reinterpret_cast<void**>(frame->extended_data), samples);
    } else {
      av_audio_fifo_read(queue_.get(), reinterpret_cast<void**>(frame->extended_data),
                         frame->nb_samples);
    }
    frame->pts = next_pts_;
    next_pts_ += frame->nb_samples;
    error = muxer_.encode(codec_.get(), stream_, frame, nullptr);
    if (error < 0) return error;
  }
  return 0;
}

// 150000 frames go as 65536, 65536 and 18928. Encoding after each piece leaves less than one
// encoder frame in the queue, however long the input is.
int AudioEncoder::add(const std::int16_t* interleaved, std::size_t frames) {
  // In pieces small enough for the converter's int counts.
  constexpr std::size_t kPiece = 1 << 16;
  while (frames > 0) {
    const std::size_t piece = std::min(frames, kPiece);
    int error = convert(interleaved, static_cast<int>(piece));
    if (error >= 0) error = encode_queued(false);
    if (error < 0) return error;
    frames_given_ += static_cast<std::int64_t>(piece);
    interleaved += piece * static_cast<std::size_t>(channels_);
    frames -= piece;
  }
  return 0;
}

// `length` is compared with frames_given_, so both must be at the caller's rate: 22000 frames
// given against a length of 22050 adds 50 silent ones. Sound longer than `length` is not cut.
int AudioEncoder::finish(std::int64_t length) {
  if (frames_given_ < length) {
    const std::vector<std::int16_t> silence(static_cast<std::size_t>(length - frames_given_) *
                                            static_cast<std::size_t>(channels_));
    const int error = add(silence.data(), static_cast<std::size_t>(length - frames_given_));
    if (error < 0) return error;
  }
  // The converter is emptied before the last short frame is cut, or its held-back samples would
  // miss the file; the null frame then tells the encoder that no more input comes.
  int error = convert(nullptr, 0);
  if (error >= 0) error = encode_queued(true);
  if (error >= 0) error = muxer_.encode(codec_.get(), stream_, nullptr, nullptr);
  return error;
}

}  // namespace recording
