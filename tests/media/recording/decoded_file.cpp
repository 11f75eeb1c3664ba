/*
 * Decodes the first video and first audio stream of a media file into memory, with pictures as
 * packed RGB, 16-bit samples, and the stream properties and lengths. Each packet first widens its
 * stream's time range, then goes to that stream's decoder, and the frames that come out are
 * appended to the result at once. When the packets run out, the decoders are flushed, and only
 * then are the lengths worked out from the collected ranges. The success flag is set last, so a
 * file that cannot be opened or probed returns before reaching it.
 */
#include "decoded_file.h"

#include <algorithm>
#include <cstring>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace recording_test {

namespace {

// Decoding state of one chosen stream. Index -1 matches no packet, and a null `codec` means there
// is nothing to decode with. `first` and `end` start at opposite extremes, so the first packet
// replaces both, and `end` stays below `first` if none arrives.
struct Stream {
  int index = -1;
  AVCodecContext* codec = nullptr;
  AVRational time_base{1, 1};
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  std::int64_t end = std::numeric_limits<std::int64_t>::min();
};

// Returns null when no decoder exists or it will not open, since freeing the context also clears
// the pointer. Otherwise the caller owns the context.
AVCodecContext* open_decoder(const AVStream* stream) {
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  if (codec == nullptr || avcodec_parameters_to_context(codec, stream->codecpar) < 0 ||
      avcodec_open2(codec, decoder, nullptr) < 0) {
    avcodec_free_context(&codec);
  }
  return codec;
}

std::vector<std::uint8_t> to_rgb(const AVFrame* frame) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame->width) * frame->height * 3);
  SwsContext* sws = sws_getContext(
      frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
      frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
  // swscale assumes BT.601 coefficients unless told otherwise, which would shift the colours of a
  // BT.709 picture. The source range follows the frame, the output is full range, and 1 << 16 is a
  // contrast and saturation of 1.0 in fixed point.
  if (frame->colorspace == AVCOL_SPC_BT709) {
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(sws, bt709, frame->color_range == AVCOL_RANGE_JPEG, bt709, 1, 0,
                             1 << 16, 1 << 16);
  }
  std::uint8_t* out[4] = {rgb.data(), nullptr, nullptr, nullptr};
  const int stride[4] = {frame->width * 3, 0, 0, 0};
  sws_scale(sws, frame->data, frame->linesize, 0, frame->height, out, stride);
  sws_freeContext(sws);
  return rgb;
}

void receive(Stream& stream, AVFrame* frame, DecodedFile& file) {
  // One packet may yield no frame or several, so this drains until the decoder wants more input
  // or, after a flush, has ended.
  while (avcodec_receive_frame(stream.codec, frame) >= 0) {
    if (stream.codec->codec_type == AVMEDIA_TYPE_VIDEO) {
      file.frames.push_back(to_rgb(frame));
      file.frame_seconds.push_back(static_cast<double>(frame->best_effort_timestamp) *
                                   av_q2d(stream.time_base));
    } else if (frame->format == AV_SAMPLE_FMT_S16) {
      // This format is interleaved, so the first plane holds all channels: 1024 stereo samples add
      // 2048 values. Audio in other formats adds nothing.
      const auto* samples = reinterpret_cast<const std::int16_t*>(frame->data[0]);
      file.samples.insert(file.samples.end(), samples,
                          samples + frame->nb_samples * frame->ch_layout.nb_channels);
    }
    av_frame_unref(frame);
  }
}

// From `start` (in seconds) to the end of the stream's last packet.
double seconds_until_end(const Stream& stream, const AVStream* s, double start) {
  // A stream without packets has `end` below `first` and counts as 0 seconds. With `end` 3000 in
  // units of 1/1000 and `start` 0.5, the result is 2.5.
  return stream.end > stream.first ? static_cast<double>(stream.end) * av_q2d(s->time_base) - start
                                   : 0.0;
}

}  // namespace

DecodedFile decode_file(const std::string& path) {
  DecodedFile file;
  AVFormatContext* input = nullptr;
  // A failed open leaves no context behind to close; after a successful one, each way out has to
  // close it.
  if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return file;
  if (avformat_find_stream_info(input, nullptr) < 0) {
    avformat_close_input(&input);
    return file;
  }
  file.container = input->iformat->name;
  Stream video;
  Stream audio;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* s = input->streams[i];
    const AVCodecParameters* p = s->codecpar;
    if (p->codec_type == AVMEDIA_TYPE_VIDEO && video.index < 0) {
      video.index = static_cast<int>(i);
      file.video_codec = avcodec_get_name(p->codec_id);
      file.width = p->width;
      file.height = p->height;
      file.sar_num = s->sample_aspect_ratio.num;
      file.sar_den = s->sample_aspect_ratio.den;
      file.rate_num = s->avg_frame_rate.num;
      file.rate_den = s->avg_frame_rate.den;
      video.codec = open_decoder(s);
      video.time_base = s->time_base;
    } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && audio.index < 0) {
      audio.index = static_cast<int>(i);
      file.audio_codec = avcodec_get_name(p->codec_id);
      file.audio_rate = p->sample_rate;
      file.audio_channels = p->ch_layout.nb_channels;
      // The audio time base is not copied: `receive` needs one only for pictures, and the length
      // below uses the stream's own.
      audio.codec = open_decoder(s);
    }
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  while (av_read_frame(input, packet) >= 0) {
    for (Stream* stream : {&video, &audio}) {
      if (packet->stream_index != stream->index || stream->codec == nullptr) continue;
      // Packets come in decoding order, which can differ from display order, hence the minimum and
      // maximum. Times 0, 3, 1, 2 with duration 1 give a range from 0 to 4.
      stream->first = std::min(stream->first, packet->pts);
      stream->end = std::max(stream->end, packet->pts + packet->duration);
      if (avcodec_send_packet(stream->codec, packet) >= 0) receive(*stream, frame, file);
    }
    av_packet_unref(packet);
  }
  for (Stream* stream : {&video, &audio}) {
    if (stream->codec == nullptr) continue;
    // A null packet tells the decoder that input has ended, so it releases the frames it was
    // holding back. Without it the last pictures or samples could be lost.
    avcodec_send_packet(stream->codec, nullptr);
    receive(*stream, frame, file);
    avcodec_free_context(&stream->codec);
  }
  // Both measured from the first picture: the sound may start a little earlier, in frames that
  // only prime its decoder.
  double start = 0;
  // Without video, `start` stays 0 and the sound is measured from time zero.
  if (video.index >= 0) {
    const AVStream* s = input->streams[video.index];
    start = static_cast<double>(video.first) * av_q2d(s->time_base);
    file.video_seconds = seconds_until_end(video, s, start);
  }
  if (audio.index >= 0) {
    file.audio_seconds = seconds_until_end(audio, input->streams[audio.index], start);
  }
  file.ok = true;
  av_frame_free(&frame);
  av_packet_free(&packet);
  // Closing frees the streams too, so it must follow the length calculations that read their time
  // bases.
  avformat_close_input(&input);
  return file;
}

}  // namespace recording_test
