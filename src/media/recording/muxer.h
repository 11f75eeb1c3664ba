// The container of a recording: its streams, and the packets the encoders give it.
#pragma once

#include <memory>
#include <string>

#include "ffmpeg_handles.h"
#include "output_format.h"

namespace recording {

class Muxer {
 public:
  // An output context for `format`, to be written to `file` once started.
  static std::unique_ptr<Muxer> create(const OutputFormat& format, const std::string& file,
                                       std::string& why);
  ~Muxer();

  // Flags an encoder must carry before it is opened (global headers where the format wants
  // them; bit-exact output, so that the same input gives the same file).
  int codec_flags() const;
  // A stream for an opened encoder, or null.
  AVStream* add_stream(const AVCodecContext* codec);
  // Opens the file and writes the header.
  int start();
  // Hands `frame` to the encoder (null: the end) and writes every packet it gives back. `last`,
  // when given, keeps a reference to the last of them.
  int encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, AVPacket* last);
  // Writes a packet whose times are in the encoder's time base; takes its data.
  int write(AVPacket* packet, const AVCodecContext* codec, AVStream* stream);
  // Writes the trailer and closes the file.
  int finish();
  // The file's own error (a full disk, a size limit), or 0.
  int io_error() const;

 private:
  Muxer() = default;
  AVFormatContext* context_ = nullptr;
  const OutputFormat* format_ = nullptr;
  std::string url_;
  PacketPtr packet_;
};

}  // namespace recording
