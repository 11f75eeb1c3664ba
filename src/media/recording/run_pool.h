// Pictures that depend on the ones before them (VP9) coded in runs of kRunFrames frames, each
// run from a key frame by an encoder of its own, several runs at once, one thread each; the
// packets go to the file run by run. One thread per encoder has none of the waiting a frame's
// threads do on one another, so all cores together spend about what one core alone does. The
// runs fall on the same frames whatever the number of cores, and so the file is the same.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ffmpeg_handles.h"
#include "muxer.h"
#include "scaled_picture.h"

namespace recording {

// Twice the encoder's own key frame distance (128), so that its key frames stay where they were;
// a new encoder for each run faults its memory in afresh, and longer runs do that less often.
inline constexpr std::int64_t kRunFrames = 256;

class RunPool {
 public:
  // A new encoder, opened with the settings of `reference` (whose time base the packets are
  // in); null when it cannot be had, which ends the recording.
  using OpenEncoder = std::function<CodecContextPtr()>;
  // A conversion of the pictures for one thread, and a frame of the file's size to convert into.
  using MakeConverter = std::function<std::unique_ptr<ScaledPicture>()>;
  using MakeFrame = std::function<FramePtr()>;

  RunPool(Muxer& muxer, AVStream* stream, const AVCodecContext* reference, OpenEncoder open,
          MakeConverter converter, MakeFrame frame, int workers);
  ~RunPool();
  RunPool(const RunPool&) = delete;
  RunPool& operator=(const RunPool&) = delete;

  // One display frame (320 x 200 indices and the DAC) as the file's next `count` frames; `same`:
  // it equals the one given last. Writes the runs that are done.
  int add(const std::uint8_t* pixels, const std::uint8_t* dac, bool same, std::int64_t count);
  // Waits for every run and writes them all.
  int flush();

 private:
  struct Picture {
    std::array<std::uint8_t, 64000> pixels;
    std::array<std::uint8_t, 768> dac;
  };
  struct Run {
    std::vector<std::shared_ptr<const Picture>> frames;  // one a frame, a repeat shared
    std::int64_t first_pts = 0;
    bool closed = false;  // no more frames come
    bool taken = false;
    bool done = false;
    int error = 0;
    std::vector<PacketPtr> packets;
  };

  void work();
  // Codes a run taken by this thread; `lock` is held on entry and on return.
  void code(Run& run, std::unique_lock<std::mutex>& lock, const ScaledPicture& converter,
            AVFrame* frame);
  // Writes the runs at the front that are done; with `all`, waits for the rest, and otherwise
  // only while too many are on their way.
  int write_ready(bool all);

  Muxer& muxer_;
  AVStream* stream_;
  const AVCodecContext* reference_;
  OpenEncoder open_;
  MakeConverter make_converter_;
  MakeFrame make_frame_;
  std::size_t in_flight_limit_;
  std::mutex mutex_;
  std::condition_variable work_ready_;  // a run or a frame to code, or stopping
  std::condition_variable run_done_;
  std::deque<Run> runs_;
  std::shared_ptr<const Picture> last_;
  std::int64_t next_pts_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace recording
