/*
 * Takes screens handed over in a shared-memory slot and writes each as a PNG file from a thread of
 * its own. A changed request number announces an event; the thread copies the slot, answers by
 * storing the same number in taken, and only then writes the file. The directory check is separate
 * from starting the server, which does not repeat it.
 */
#include "capture_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "machine/clock.h"
#include "machine/machine_object.h"
#include "png/png_image.h"

namespace host {

namespace {

struct Event {
  char file_name[sizeof pc::detail::CaptureSlot::file_name];
  std::array<std::uint8_t, 64000> pixels;
  std::array<std::uint8_t, 768> dac;
};

class CaptureServer {
 public:
  explicit CaptureServer(std::string directory) : directory_(std::move(directory)) {
    pc::detail::CaptureSlot& slot = pc::detail::shared().capture;
    served_ = slot.taken.load();
    // Making request equal to taken drops any request left over in the slot, before served
    // announces the server and the thread starts.
    slot.request.store(served_);
    slot.served.store(1);
    thread_ = std::thread([this] { run(); });
  }
  // The thread looks at the stop flag only when no request is pending, so one already posted is
  // still written before the join returns.
  ~CaptureServer() {
    pc::detail::CaptureSlot& slot = pc::detail::shared().capture;
    slot.served.store(0);
    stop_.store(true);
    pc::detail::futex_wake_all(slot.request);
    pc::detail::futex_wake_all(slot.taken);
    thread_.join();
  }

 private:
  void run() {
    pc::detail::CaptureSlot& slot = pc::detail::shared().capture;
    auto event = std::make_unique<Event>();
    for (;;) {
      const std::uint32_t request = slot.request.load();
      if (request == served_) {
        if (stop_.load()) return;
        // Returns at once if request has changed since it was loaded; the timeout covers a stop
        // whose wake-up comes just before the wait.
        pc::detail::futex_wait(slot.request, request, 50'000'000);
        continue;
      }
      std::memcpy(event->file_name, slot.file_name, sizeof event->file_name);
      event->file_name[sizeof event->file_name - 1] = '\0';
      std::memcpy(event->pixels.data(), slot.pixels, sizeof slot.pixels);
      std::memcpy(event->dac.data(), slot.dac, sizeof slot.dac);
      served_ = request;
      // Must follow the copies, since the slot may be refilled once this number is seen. Writing
      // the file afterwards keeps a slow disk from delaying the program.
      slot.taken.store(request);
      pc::detail::futex_wake_all(slot.taken);
      write(*event);
    }
  }

  // After the first file that cannot be written the capture stops, as its line says: the events
  // are still taken, so the programs go on, but nothing more is written.
  void write(const Event& event) {
    if (stopped_) return;
    std::string why;
    if (png::write_indexed_png(directory_ + "/" + event.file_name, event.pixels.data(), event.dac,
                               why)) {
      return;
    }
    std::fprintf(stderr, "bramblix: capture stopped: %s\n", why.c_str());
    stopped_ = true;
  }

  std::string directory_;
  std::uint32_t served_ = 0;
  bool stopped_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::unique_ptr<CaptureServer> g_server;

}  // namespace

bool capture_directory_ready(const std::string& directory, std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!error && !std::filesystem::is_directory(directory, error)) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) {
    why = error.message();
    return false;
  }
  // A file that vanishes when closed: whether this directory takes files at all.
  const int probe = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe >= 0) {
    close(probe);
    return true;
  }
  // These three errors mean that unnamed files are not supported here, so the permission check
  // below decides; any other error is final.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    why = std::strerror(errno);
    return false;
  }
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

void start_capture_server(const std::string& directory) {
  g_server = std::make_unique<CaptureServer>(directory);
}

// Returns only after the thread has ended; without a server it does nothing.
void stop_capture_server() {
  g_server.reset();
}

}  // namespace host
