// The one thread's sleep in a JavaScript host (Node or a page): the program's stack is put aside
// (Asyncify) and the event loop runs until the time comes or something wakes the machine (a key,
// the page's audio), which resumes it from a fresh turn of the loop, never from inside a call into
// the module.
#include <emscripten.h>

#include <cstdint>

#include "machine/clock.h"
#include "one_process/scheduler.h"
#include "pc/one_process.h"

namespace {

// clang-format off
EM_JS(void, web_sleep_until, (double ms), {
  Asyncify.handleSleep(function(wakeUp) {
    var done = false;
    var finish = function() {
      if (done) return;
      done = true;
      clearTimeout(timer);
      Module.bramblixWake = null;
      wakeUp();
    };
    var timer = setTimeout(finish, Math.max(0, ms));
    Module.bramblixWake = function() { Promise.resolve().then(finish); };
  });
});
EM_JS(void, web_wake, (), {
  if (Module.bramblixWake) Module.bramblixWake();
});
// clang-format on

class WebSleeper final : public pc::one_process::Sleeper {
 public:
  void sleep_until(std::int64_t wall) override {
    const std::int64_t left = wall - pc::detail::wall_ns();
    if (left > 0) web_sleep_until(static_cast<double>(left) / 1e6);
  }
  void wake() override { web_wake(); }
};

}  // namespace

pc::one_process::Sleeper& pc::detail::default_sleeper() {
  static WebSleeper sleeper;
  return sleeper;
}
