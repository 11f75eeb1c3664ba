// Reading back what the X server shows in a window (kept apart: Xlib's macros clash with C++).
#pragma once

#include <SDL.h>

#include <cstdint>

// The window's pixel at (x, y) as the X server holds it, 0xRRGGBB; 0xDEAD if it cannot be read.
std::uint32_t shown_pixel(SDL_Window* window, int x, int y);
