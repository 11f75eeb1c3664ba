// Told from the environment, the device nodes and one question to the X server: nothing of GL
// is loaded to choose.
#include "canvas_choice.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace host {
namespace {

// Mesa's own switches to its software rasterisers.
bool mesa_told_software() {
  const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (always != nullptr && *always != '\0' && std::strcmp(always, "0") != 0 &&
      std::strcmp(always, "false") != 0) {
    return true;
  }
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  if (gallium == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swr"}) {
    if (std::strcmp(gallium, software) == 0) return true;
  }
  return false;
}

// A DRM render node this process may draw with (/dev/dri/renderD128, ...).
bool render_node_usable() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD") &&
        access(entry.path().c_str(), R_OK | W_OK) == 0) {
      return true;
    }
  }
  return false;
}

// Whether the X server lets a client render directly (DRI3, or DRI2 on older servers).
bool x_server_renders_directly() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  int opcode = 0;
  int event = 0;
  int error = 0;
  const bool direct = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                      XQueryExtension(display, "DRI2", &opcode, &event, &error);
  XCloseDisplay(display);
  return direct;
}

}  // namespace

CanvasKind choose_canvas(bool x11) {
  if (mesa_told_software() || !render_node_usable()) return CanvasKind::kSurface;
  if (x11 && !x_server_renders_directly()) return CanvasKind::kSurface;
  return CanvasKind::kRenderer;
}

}  // namespace host
