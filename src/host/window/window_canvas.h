// What the presenter draws the window with. Two kinds: SDL's renderer, which on a GPU costs the
// CPU nothing, and the window's own surface filled on the CPU, taken where GL itself would run on
// the CPU (Mesa's software rasterisers, as on any machine without a GPU): there, copying the
// pixels costs a small fraction of rasterising a textured pass of the same size.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "canvas_choice.h"
#include "overlay/canvas.h"
#include "presenter.h"

namespace host {

// An ARGB picture blended over the window's picture (the sync panel, a note, "paused").
class WindowLayer {
 public:
  virtual ~WindowLayer() = default;
  // Lets `paint` write the layer's pixels; false if they cannot be had.
  virtual bool paint(const std::function<void(const overlay::Canvas&)>& paint) = 0;
  // Blends the layer over the window at (x, y).
  virtual void draw(int x, int y) = 0;
};

class WindowCanvas {
 public:
  // The canvas of `kind` (canvas_choice.h), or the other one if that cannot be had; a renderer
  // that turns out to rasterise on the CPU gives way to the surface too. nullptr, with the
  // reason in `why`, if the window cannot be drawn in at all.
  static std::unique_ptr<WindowCanvas> open(SDL_Window* window, CanvasKind kind, std::string& why);
  virtual ~WindowCanvas() = default;

  // The drawable area in pixels.
  virtual void output_size(int& width, int& height) = 0;
  // The whole window black (text mode, or a window too small for the picture).
  virtual void clear() = 0;
  // The image in `box` and black bars around it. `changed`: the image is not the one drawn
  // last time (otherwise the sharp step is not done again).
  virtual void draw_picture(const ScreenImage& image, bool changed, const Letterbox& box) = 0;
  virtual std::unique_ptr<WindowLayer> make_layer(int width, int height) = 0;
  // Shows what was drawn since the last present.
  virtual void present() = 0;
  // The window was uncovered, resized or lost its contents: the next draw and present are of
  // all of it, not only of what changed.
  virtual void invalidate() {}
};

// The CPU kind on its own; nullptr, with the reason in `why`, when the window has no surface to
// draw in.
std::unique_ptr<WindowCanvas> open_surface_canvas(SDL_Window* window, std::string& why);

// The DAC as one 32-bit pixel value per index, made by `pixel` from 8-bit red, green, blue.
std::array<std::uint32_t, 256> dac_colours(
    const ScreenImage& image, const std::function<std::uint32_t(Uint8, Uint8, Uint8)>& pixel);

// The nearest-neighbour step: the indices through `colours` into 32-bit pixels starting at
// `pixels` (rows `pitch` bytes apart), each pixel repeated scale_x times across and each row
// scale_y times down.
void write_sharp_picture(const ScreenImage& image, const std::array<std::uint32_t, 256>& colours,
                         void* pixels, int pitch, int scale_x, int scale_y);

// The black bars of `box` in a drawable area of width x height, as up to four rectangles (empty
// ones have w or h 0).
std::array<SDL_Rect, 4> letterbox_bars(const Letterbox& box, int width, int height);

}  // namespace host
