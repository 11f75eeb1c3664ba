// Frames that stand alone (every one a key frame) coded on several encoders at once, one frame
// each, their packets handed to the file in order. Whole frames in parallel keep every core busy
// even when the machine is loaded, where slices of one frame wait for the slowest of them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ffmpeg_handles.h"
#include "muxer.h"

namespace recording {

class IntraFramePool {
 public:
  // `encoders`: opened contexts of one codec with the same settings and headers.
  IntraFramePool(Muxer& muxer, AVStream* stream, std::vector<CodecContextPtr> encoders);
  ~IntraFramePool();
  IntraFramePool(const IntraFramePool&) = delete;
  IntraFramePool& operator=(const IntraFramePool&) = delete;

  // Codes `frame` (its pts set) and writes what is ready.
  int encode(FramePtr frame);
  // Writes the packet of the frame coded last once more, at `pts`.
  int repeat(std::int64_t pts);
  // Waits for every frame and writes them all.
  int flush();

 private:
  struct Slot {
    FramePtr frame;  // null for a repeat
    std::int64_t pts = 0;
    bool taken = false;
    bool done = false;
    int error = 0;
    PacketPtr packet;
  };

  // Writes the slots at the front that are done; with `all`, waits for the rest too, and
  // otherwise only while too many frames are on their way.
  int write_ready(bool all);
  int write_slot(Slot& slot);
  void work(AVCodecContext* encoder);

  Muxer& muxer_;
  AVStream* stream_;
  std::vector<CodecContextPtr> encoders_;
  std::size_t in_flight_limit_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable slot_done_;
  std::deque<Slot> slots_;
  bool stopping_ = false;
  PacketPtr last_;  // the last coded packet written, for repeats
  std::vector<std::thread> workers_;
};

}  // namespace recording
