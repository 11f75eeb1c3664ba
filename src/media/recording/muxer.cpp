/*
 * Wraps one FFmpeg output context from its allocation to the closed file. Streams are added after
 * create() and before start(), because the header describes them; packets then pass through
 * encode() or write() until finish() writes the trailer. Encoded packets travel through the single
 * packet_, which each write empties for the next. Failures come back as negative FFmpeg codes,
 * with the file's own error checked after writes as well.
 */
#include "muxer.h"

#include <cstring>

namespace recording {

std::unique_ptr<Muxer> Muxer::create(const OutputFormat& format, const std::string& file,
                                     std::string& why) {
  // The constructor is private, so make_unique cannot reach it. From here an early return frees
  // whatever was allocated, through the destructor.
  std::unique_ptr<Muxer> muxer(new Muxer);
  muxer->format_ = &format;
  // The file protocol, named outright, so that a ':' in the name is never read as another one.
  muxer->url_ = "file:" + file;
  const int error =
      avformat_alloc_output_context2(&muxer->context_, nullptr, format.muxer, muxer->url_.c_str());
  muxer->packet_.reset(av_packet_alloc());
  if (error < 0 || muxer->context_ == nullptr || muxer->packet_ == nullptr) {
    why = std::string("no ") + format.muxer + " writer: " + av_error_text(error);
    return nullptr;
  }
  // No version strings or random identifiers: the same recording gives the same bytes.
  muxer->context_->flags |= AVFMT_FLAG_BITEXACT;
  return muxer;
}

Muxer::~Muxer() {
  if (context_ == nullptr) return;
  // avformat_free_context does not close pb, so that comes first. After finish() pb is already
  // null and is not closed twice.
  if (context_->pb != nullptr) avio_closep(&context_->pb);
  avformat_free_context(context_);
}

int Muxer::codec_flags() const {
  int flags = AV_CODEC_FLAG_BITEXACT;
  if ((context_->oformat->flags & AVFMT_GLOBALHEADER) != 0) flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  return flags;
}

AVStream* Muxer::add_stream(const AVCodecContext* codec) {
  AVStream* stream = avformat_new_stream(context_, nullptr);
  if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, codec) < 0) {
    return nullptr;
  }
  // Only a wish: avformat_write_header may choose another time base, which is why write() rescales
  // every packet.
  stream->time_base = codec->time_base;
  if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
    stream->sample_aspect_ratio = codec->sample_aspect_ratio;
    stream->avg_frame_rate = codec->framerate;
    stream->r_frame_rate = codec->framerate;
  }
  return stream;
}

int Muxer::start() {
  int error = avio_open(&context_->pb, url_.c_str(), AVIO_FLAG_WRITE);
  if (error < 0) return error;
  AVDictionary* options = nullptr;
  // The index at the front, so that a browser can play the file while it loads.
  if (std::strcmp(format_->muxer, "mp4") == 0) av_dict_set(&options, "movflags", "+faststart", 0);
  // A GIF's frame lasts until the next one starts; the last one as long as a frame is.
  if (std::strcmp(format_->muxer, "gif") == 0 && context_->nb_streams > 0) {
    const AVRational frame = context_->streams[0]->time_base;
    // In hundredths of a second: a time base of 1/50 gives 100 * 1 / 50 = 2. Read before the
    // header is written, as that may change the time base.
    av_dict_set_int(&options, "final_delay", av_rescale(100, frame.num, frame.den), 0);
  }
  error = avformat_write_header(context_, &options);
  av_dict_free(&options);
  return error < 0 ? error : io_error();
}

int Muxer::encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, AVPacket* last) {
  int error = avcodec_send_frame(codec, frame);
  // One frame may yield no packet or several. EAGAIN means the encoder wants more input, EOF that
  // it is drained after a null frame; both end the call successfully.
  while (error >= 0) {
    error = avcodec_receive_packet(codec, packet_.get());
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return 0;
    if (error < 0) break;
    if (last != nullptr) {
      // The reference is taken before write(), which rescales the packet and gives its data away,
      // so `last` keeps times in the encoder's time base.
      av_packet_unref(last);
      error = av_packet_ref(last, packet_.get());
      if (error < 0) break;
    }
    error = write(packet_.get(), codec, stream);
  }
  return error;
}

int Muxer::write(AVPacket* packet, const AVCodecContext* codec, AVStream* stream) {
  // Set before rescaling, since it is one tick of the encoder's time base: from 1/50 to 1/1000,
  // pts 3 becomes 60 and duration 1 becomes 20.
  if (packet->duration == 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
  av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
  packet->stream_index = stream->index;
  const int error = av_interleaved_write_frame(context_, packet);
  if (error < 0) return error;
  return io_error();
}

int Muxer::finish() {
  int error = av_write_trailer(context_);
  if (error >= 0) {
    // Buffered bytes must reach the file before its error is read, and the error must be read
    // before closing frees pb. The first failure wins over one from closing.
    avio_flush(context_->pb);
    error = io_error();
  }
  const int closed = avio_closep(&context_->pb);
  return error < 0 ? error : closed;
}

int Muxer::io_error() const {
  return context_->pb != nullptr && context_->pb->error < 0 ? context_->pb->error : 0;
}

}  // namespace recording
