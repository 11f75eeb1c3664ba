// Screen events go straight to the host's sink: the program's own thread writes them, in the
// order of the events and showing the screen as it was at each.
#include <cstdio>
#include <string>

#include "machine/capture.h"
#include "machine/machine_object.h"
#include "pc/display.h"
#include "pc/memory.h"
#include "pc/one_process.h"

namespace pc {

namespace {
one_process::CaptureSink g_sink;
}

namespace detail {

void capture_event(const char* event) {
  if (machine().options.capture_dir.empty() || !g_sink) return;
  char name[96];
  std::snprintf(name, sizeof name, "%06u-%s-%s.png", shared().capture_counter.fetch_add(1),
                machine().program_name.c_str(), event);
  g_sink(name, kVideoMemory.host(), dac());
}

}  // namespace detail

void one_process::set_capture_sink(CaptureSink sink) {
  g_sink = std::move(sink);
}

}  // namespace pc
