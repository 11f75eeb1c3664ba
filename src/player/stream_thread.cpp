// The stream on a thread of its own, taking part in the machine clock with a seat.
#include <chrono>
#include <thread>

#include "pc/machine.h"
#include "pc/owner.h"
#include "pc/shared.h"
#include "player/stream_driver.h"
#include "stream_sinks.h"

namespace player {

void StreamDriver::start() {
  // Begun here, before any program can give a command: a start given at once begins at that
  // very moment of the stream, however late its thread gets going.
  begin();
  seat_ = pc::reserve_clock_seat();
  thread_ = std::thread([this] { run(); });
}

void StreamDriver::stop() {
  stopping_ = true;
  pc::announce_change();  // a stream waiting for the next tick looks at once
  if (thread_.joinable()) thread_.join();
}

void StreamDriver::fade_out(double seconds) {
  using namespace std::chrono_literals;
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(core_.mutex());
    if (!sink_->begin_fade(seconds)) return;
  }
  // However the device fares, the show ends a little after the fade's length.
  const auto give_up = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds + 1.0));
  // A driver stopped meanwhile (the show ended in the window) hears no more of it.
  while (!stopping_ && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(5ms);
    std::lock_guard lock(core_.mutex());
    if (sink_->fade_heard()) return;
  }
}

void StreamDriver::run() {
  using namespace std::chrono_literals;
  pc::take_clock_seat(seat_);
  while (!stopping_) {
    // Paused, nothing is heard and nothing published: the stream sleeps until the resume (the
    // change word is read first: a resume after it is seen).
    const std::uint32_t seen = pc::machine_change();
    if (pc::machine_paused() != held_) {
      held_ = !held_;
      sink_->hold(held_);
    }
    if (held_) {
      if (!pc::wait_for_machine(StreamSink::kNever, seen)) break;
      continue;
    }
    // On the virtual clock the programs go first at each moment: what a program does then
    // (clearing the tick counter after a start, say) comes before the ticks the stream hears
    // then, on every run alike, as a card's tick comes after its caller went on.
    if (!pc::wait_behind_others(seen)) {
      if (pc::switched_off()) break;
      continue;  // a change first (a stop, a pause): looked at before the pass
    }
    const Pass p = pass();
    if (p.behind) {
      // At once while the song is behind the clock.
      std::this_thread::yield();
    } else if (p.wall) {
      if (!pc::wait_for_change(p.seen, *p.wall)) break;  // switched off
    } else if (!p.next) {
      // Often enough that a tick is published within a couple of milliseconds of being heard.
      std::this_thread::sleep_for(1ms);
    } else if (!pc::wait_for_machine(*p.next, p.seen)) {
      break;  // switched off
    }
  }
  if (held_) sink_->hold(false);  // the device's own thread goes on, to be closed
  pc::leave_clock_seat();
}

StreamDriver::~StreamDriver() {
  stop();
}

}  // namespace player
