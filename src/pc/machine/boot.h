// A program's start-up, as far as the host side needs to know it.
#pragma once

namespace pc::detail {

// Names the program whose machine the host process `bramblix` is to run instead of playing the
// show: set by a program started on its own that needs a window or a capture.
inline constexpr const char* kHostForVariable = "BRAMBLIX_HOST_FOR";

// Whether there is a display to open a window on.
bool display_available();

}  // namespace pc::detail
