// Which canvas the window is drawn with, chosen before the window is opened: a GL renderer made
// only to learn that GL rasterises on the CPU costs a tenth of a second at the start, a dozen
// idle threads and tens of MiB held for the whole show.
#pragma once

namespace host {

enum class CanvasKind {
  kRenderer,  // SDL's renderer: GL on a GPU
  kSurface,   // the window's own surface, filled on the CPU
};

// The surface where GL would be a software rasteriser: Mesa is told to use one, there is no GPU
// render node to draw with, or the X server (`x11`: SDL's driver is X11) offers no direct
// rendering, as Xvfb and a remote display do not. The renderer otherwise.
CanvasKind choose_canvas(bool x11);

}  // namespace host
