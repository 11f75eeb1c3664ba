// The sleeper in use: the platform's own unless a host sets another.
#include <atomic>

#include "one_process/scheduler.h"
#include "pc/one_process.h"

namespace pc {

namespace {
std::atomic<one_process::Sleeper*> g_sleeper{nullptr};

one_process::Sleeper& sleeper() {
  one_process::Sleeper* s = g_sleeper.load();
  return s ? *s : detail::default_sleeper();
}
}  // namespace

void detail::sleep_wall_until(std::int64_t wall) {
  sleeper().sleep_until(wall);
}

void one_process::set_sleeper(Sleeper* s) {
  g_sleeper.store(s);
}

void one_process::wake_machine() {
  sleeper().wake();
}

}  // namespace pc
