/*
 * Spreads the coding of a frame sequence over worker threads and writes the packets back in order.
 * The calling thread queues pictures in runs_ through add(); a worker takes the oldest untaken run
 * and codes it while its frames still arrive. The calling thread then takes finished runs off the
 * front and gives them to the muxer, which the workers leave alone. mutex_ guards the queue and
 * stopping_, and is let go during conversion, coding and writing. flush() must come before
 * destruction, or the runs still queued are dropped.
 */
#include "run_pool.h"

#include <cstring>

namespace recording {

namespace {

// Hands `frame` to the encoder (null: the end) and keeps every packet it gives back.
int code_frame(AVCodecContext* encoder, const AVFrame* frame, std::vector<PacketPtr>& packets) {
  // Taking out all the ready packets after each send leaves the encoder room for the next frame.
  // EAGAIN means that it wants more input and EOF that it is drained, so both count as success.
  int error = avcodec_send_frame(encoder, frame);
  while (error >= 0) {
    PacketPtr packet(av_packet_alloc());
    if (packet == nullptr) return AVERROR(ENOMEM);
    error = avcodec_receive_packet(encoder, packet.get());
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return 0;
    if (error >= 0) packets.push_back(std::move(packet));
  }
  return error;
}

}  // namespace

RunPool::RunPool(Muxer& muxer, AVStream* stream, const AVCodecContext* reference, OpenEncoder open,
                 MakeConverter converter, MakeFrame frame, int workers)
    : muxer_(muxer),
      stream_(stream),
      reference_(reference),
      open_(std::move(open)),
      make_converter_(std::move(converter)),
      make_frame_(std::move(frame)),
      in_flight_limit_(static_cast<std::size_t>(workers) + 1) {
  // Threads start in the body, once every member they use has been initialised.
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

RunPool::~RunPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void RunPool::work() {
  const std::unique_ptr<ScaledPicture> converter = make_converter_();
  const FramePtr frame = make_frame_();
  std::unique_lock lock(mutex_);
  for (;;) {
    Run* run = nullptr;
    // Idle workers and workers short of frames wait on this same condition, which is why it is
    // signalled with notify_all.
    work_ready_.wait(lock, [&] {
      if (stopping_) return true;
      for (Run& r : runs_) {
        if (!r.taken) {
          run = &r;
          return true;
        }
      }
      return false;
    });
    if (stopping_) return;
    // A deque keeps its elements in place while others are added at the back or taken off the
    // front; this run stays until it is done.
    run->taken = true;
    if (converter == nullptr || frame == nullptr) {
      run->error = AVERROR(ENOMEM);
    } else {
      code(*run, lock, *converter, frame.get());
    }
    run->done = true;
    run_done_.notify_all();
  }
}

void RunPool::code(Run& run, std::unique_lock<std::mutex>& lock, const ScaledPicture& converter,
                   AVFrame* frame) {
  lock.unlock();
  const CodecContextPtr encoder = open_();
  lock.lock();
  if (encoder == nullptr) {
    run.error = AVERROR_EXTERNAL;
    return;
  }
  std::vector<PacketPtr> packets;
  std::shared_ptr<const Picture> converted;  // kept, so that no other picture takes its place
  int error = 0;
  for (std::size_t i = 0; error >= 0; ++i) {
    // The run's frames as they come, while the show goes on.
    work_ready_.wait(lock, [&] { return stopping_ || i < run.frames.size() || run.closed; });
    if (stopping_) {
      error = AVERROR_EXIT;
      break;
    }
    if (i == run.frames.size()) break;
    // Copied under the lock, since add() may grow the vector and move its elements while this
    // thread converts.
    const std::shared_ptr<const Picture> picture = run.frames[i];
    lock.unlock();
    if (picture != converted) {
      // The encoder may still hold the last picture: a new one goes into a buffer of its own.
      error = av_frame_make_writable(frame);
      if (error >= 0) converter.convert(picture->pixels.data(), picture->dac.data(), frame);
      converted = picture;
    }
    frame->pts = run.first_pts + static_cast<std::int64_t>(i);
    if (error >= 0) error = code_frame(encoder.get(), frame, packets);
    lock.lock();
  }
  if (error >= 0) {
    lock.unlock();
    error = code_frame(encoder.get(), nullptr, packets);
    lock.lock();
  }
  run.error = error;
  run.packets = std::move(packets);
}

int RunPool::add(const std::uint8_t* pixels, const std::uint8_t* dac, bool same,
                 std::int64_t count) {
  if (!same || last_ == nullptr) {
    auto picture = std::make_shared<Picture>();
    std::memcpy(picture->pixels.data(), pixels, picture->pixels.size());
    std::memcpy(picture->dac.data(), dac, picture->dac.size());
    last_ = std::move(picture);
  }
  {
    const std::lock_guard lock(mutex_);
    for (; count > 0; --count) {
      // With 300 frames given to an empty pool, the first run takes frames 0 to 255 and closes,
      // and the next starts at first_pts 256 with 44 frames.
      if (runs_.empty() || runs_.back().closed) runs_.emplace_back().first_pts = next_pts_;
      Run& run = runs_.back();
      run.frames.push_back(last_);
      ++next_pts_;
      run.closed = static_cast<std::int64_t>(run.frames.size()) == kRunFrames;
    }
  }
  work_ready_.notify_all();
  return write_ready(false);
}

int RunPool::write_ready(bool all) {
  std::unique_lock lock(mutex_);
  while (!runs_.empty()) {
    Run& front = runs_.front();
    if (!front.done) {
      // With 4 workers the limit is 5, so a sixth run makes the caller wait for the front one,
      // which bounds the memory held. The front run is closed by then, as another follows it, so
      // its worker can finish.
      if (!all && runs_.size() <= in_flight_limit_) return 0;
      run_done_.wait(lock, [&] { return front.done; });
    }
    Run run = std::move(front);
    runs_.pop_front();
    lock.unlock();
    if (run.error < 0) return run.error;
    for (const PacketPtr& packet : run.packets) {
      if (const int error = muxer_.write(packet.get(), reference_, stream_); error < 0) {
        return error;
      }
    }
    lock.lock();
  }
  return 0;
}

int RunPool::flush() {
  {
    const std::lock_guard lock(mutex_);
    if (!runs_.empty()) runs_.back().closed = true;
  }
  work_ready_.notify_all();
  return write_ready(true);
}

}  // namespace recording
