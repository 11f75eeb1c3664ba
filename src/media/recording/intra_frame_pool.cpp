/*
 * Encodes frames in parallel, one thread per encoder, yet writes their packets in the order the
 * frames were given. encode() and repeat() append slots to a deque shared under mutex_; workers
 * fill in the packets, and the calling thread takes finished slots off the front and writes them.
 * flush() must come before destruction for the remaining frames to reach the file.
 */
#include "intra_frame_pool.h"

namespace recording {

IntraFramePool::IntraFramePool(Muxer& muxer, AVStream* stream,
                               std::vector<CodecContextPtr> encoders)
    : muxer_(muxer),
      stream_(stream),
      encoders_(std::move(encoders)),
      in_flight_limit_(2 * encoders_.size()),
      last_(av_packet_alloc()) {
  for (const CodecContextPtr& encoder : encoders_) {
    workers_.emplace_back([this, e = encoder.get()] { work(e); });
  }
}

IntraFramePool::~IntraFramePool() {
  {
    // Set under the lock, so a worker cannot miss it between testing the condition and going to
    // sleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void IntraFramePool::work(AVCodecContext* encoder) {
  PacketPtr packet(av_packet_alloc());
  std::unique_lock lock(mutex_);
  for (;;) {
    Slot* slot = nullptr;
    work_ready_.wait(lock, [&] {
      if (stopping_) return true;
      for (Slot& s : slots_) {
        if (s.frame != nullptr && !s.taken) {
          slot = &s;
          return true;
        }
      }
      return false;
    });
    // Tested before slot is used, since a stop ends the wait with slot still null. Frames not yet
    // taken are dropped.
    if (stopping_) return;
    slot->taken = true;
    // A deque keeps its elements in place while others are added at the back or taken off the
    // front; this slot stays until it is done.
    const AVFrame* frame = slot->frame.get();
    lock.unlock();
    int error = packet == nullptr ? AVERROR(ENOMEM) : avcodec_send_frame(encoder, frame);
    if (error >= 0) error = avcodec_receive_packet(encoder, packet.get());
    // Every frame stands alone, so the encoder gives its packet at once.
    if (error == AVERROR(EAGAIN)) error = AVERROR_BUG;
    lock.lock();
    slot->error = error;
    if (error >= 0) {
      slot->packet.reset(av_packet_alloc());
      if (slot->packet == nullptr) {
        slot->error = AVERROR(ENOMEM);
      } else {
        av_packet_move_ref(slot->packet.get(), packet.get());
      }
    }
    slot->done = true;
    slot_done_.notify_all();
  }
}

int IntraFramePool::write_slot(Slot& slot) {
  if (slot.error < 0) return slot.error;
  if (slot.frame == nullptr) {
    // A repeat: the last coded frame's packet at this slot's time.
    if (last_ == nullptr || last_->data == nullptr) return AVERROR_BUG;
    PacketPtr copy(av_packet_clone(last_.get()));
    if (copy == nullptr) return AVERROR(ENOMEM);
    copy->pts = copy->dts = slot.pts;
    copy->duration = 1;
    return muxer_.write(copy.get(), encoders_.front().get(), stream_);
  }
  // Keeps a reference for later repeats before the packet is handed to the muxer. Slots are
  // written in order, so last_ is the coded frame just before a repeat.
  av_packet_unref(last_.get());
  const int error = av_packet_ref(last_.get(), slot.packet.get());
  if (error < 0) return error;
  return muxer_.write(slot.packet.get(), encoders_.front().get(), stream_);
}

int IntraFramePool::write_ready(bool all) {
  std::unique_lock lock(mutex_);
  while (!slots_.empty()) {
    Slot& front = slots_.front();
    const bool ready = front.frame == nullptr || front.done;
    if (!ready) {
      // This bounds the frames held in memory: with 4 encoders the limit is 8, so a ninth slot
      // makes the caller wait for the front one. A finished slot behind an unfinished front stays
      // queued.
      if (!all && slots_.size() <= in_flight_limit_) return 0;
      slot_done_.wait(lock, [&] { return front.done; });
    }
    // Moved out so that the write runs without the lock and workers can go on. A done slot is no
    // longer touched by its worker, so removing it is sound.
    Slot slot = std::move(front);
    slots_.pop_front();
    lock.unlock();
    const int error = write_slot(slot);
    if (error < 0) return error;
    lock.lock();
  }
  return 0;
}

int IntraFramePool::encode(FramePtr frame) {
  {
    const std::lock_guard lock(mutex_);
    Slot& slot = slots_.emplace_back();
    slot.pts = frame->pts;
    slot.frame = std::move(frame);
  }
  work_ready_.notify_one();
  return write_ready(false);
}

// A slot without a frame counts as ready at once, so no worker is woken; it still waits its turn
// behind earlier slots.
int IntraFramePool::repeat(std::int64_t pts) {
  {
    const std::lock_guard lock(mutex_);
    Slot& slot = slots_.emplace_back();
    slot.pts = pts;
  }
  return write_ready(false);
}

int IntraFramePool::flush() {
  return write_ready(true);
}

}  // namespace recording
