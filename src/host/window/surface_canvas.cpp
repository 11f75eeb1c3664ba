// The window through its own surface, drawn on the CPU (smooth_picture.h: one pass from the
// image into the letterbox, only where it changed), the bars filled, the layers blended, and
// what was drawn put on the window (X11's shared-memory image). No vertical sync here: the
// machine clock paces the presents.
#include <algorithm>
#include <string>
#include <vector>

#include "smooth_picture.h"
#include "window_canvas.h"

namespace host {
namespace {

// Where something was drawn on the surface, for the present to show.
using Drawn = std::vector<SDL_Rect>;

class SurfaceLayer final : public WindowLayer {
 public:
  SurfaceLayer(SDL_Window* window, SDL_Surface* surface, Drawn& drawn)
      : window_(window), surface_(surface), drawn_(drawn) {
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
  }
  ~SurfaceLayer() override { SDL_FreeSurface(surface_); }
  bool paint(const std::function<void(const overlay::Canvas&)>& paint) override {
    paint({static_cast<overlay::Argb*>(surface_->pixels), surface_->w, surface_->h,
           surface_->pitch / 4});
    return true;
  }
  void draw(int x, int y) override {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    SDL_Rect at{x, y, surface_->w, surface_->h};
    SDL_BlitSurface(surface_, nullptr, target, &at);
    drawn_.push_back(SDL_Rect{x, y, surface_->w, surface_->h});
  }

 private:
  SDL_Window* window_;
  SDL_Surface* surface_;
  Drawn& drawn_;
};

// A rectangle of the window as one of the letterbox, clipped to it.
SmoothPicture::Area in_box(const SDL_Rect& rect, const Letterbox& box) {
  const int x0 = std::max(rect.x - box.x, 0);
  const int y0 = std::max(rect.y - box.y, 0);
  const int x1 = std::min(rect.x + rect.w - box.x, box.width);
  const int y1 = std::min(rect.y + rect.h - box.y, box.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

class SurfaceCanvas final : public WindowCanvas {
 public:
  explicit SurfaceCanvas(SDL_Window* window) : window_(window) {}
  void output_size(int& width, int& height) override {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    width = target != nullptr ? target->w : 0;
    height = target != nullptr ? target->h : 0;
  }

  void clear() override {
    if (SDL_Surface* target = SDL_GetWindowSurface(window_))
      SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    invalidate();
  }

  void invalidate() override {
    redraw_all_ = true;
    show_all_ = true;
  }

  // The picture where it changed, and under the layers shown last time (they are blended
  // again over fresh pixels); all of it, and the bars, when the window or the layout is new.
  void draw_picture(const ScreenImage& image, bool changed, const Letterbox& box) override {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    if (target != surface_ || target->w != surface_w_ || target->h != surface_h_) {
      surface_ = target;
      surface_w_ = target->w;
      surface_h_ = target->h;
      invalidate();
    }
    const bool new_format = target->format->format != format_;
    const bool new_layout = picture_.layout(box);
    SmoothPicture::Area area;
    if (new_layout || new_format || changed || redraw_all_) {
      format_ = target->format->format;
      const SDL_PixelFormat* format = target->format;
      area =
          picture_.set_image(image.pixels, dac_colours(image, [format](Uint8 r, Uint8 g, Uint8 b) {
                               return SDL_MapRGB(format, r, g, b);
                             }));
    }
    if (redraw_all_ || new_layout) {
      const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
      for (const SDL_Rect& bar : letterbox_bars(box, target->w, target->h)) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, black);
      }
      area = picture_.whole();
      show_all_ = true;
    }
    redraw_all_ = false;
    for (const SDL_Rect& layer : layers_shown_) area = area.joined(in_box(layer, box));
    if (area.empty()) return;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    auto* corner = static_cast<std::uint8_t*>(target->pixels) + std::size_t(box.y) * target->pitch +
                   std::size_t(box.x) * sizeof(std::uint32_t);
    picture_.write(corner, target->pitch, area);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    picture_drawn_ = SDL_Rect{box.x + area.x, box.y + area.y, area.width, area.height};
  }

  std::unique_ptr<WindowLayer> make_layer(int width, int height) override {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    return std::make_unique<SurfaceLayer>(window_, surface, layers_drawn_);
  }

  // Puts on the window only what was drawn since the last present (all of it after a clear, a
  // new size or an uncovering); nothing at all when nothing was.
  void present() override {
    if (show_all_) {
      SDL_UpdateWindowSurface(window_);
    } else {
      Drawn rects = layers_drawn_;
      if (picture_drawn_.w > 0) rects.push_back(picture_drawn_);
      if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
    show_all_ = false;
    picture_drawn_ = SDL_Rect{};
    layers_shown_.swap(layers_drawn_);
    layers_drawn_.clear();
  }

 private:
  SDL_Window* window_;
  SmoothPicture picture_;
  Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;  // the pixel format picture_ holds its colours in
  SDL_Surface* surface_ = nullptr;           // the window surface drawn in last
  int surface_w_ = 0;
  int surface_h_ = 0;
  bool redraw_all_ = true;    // the next picture is drawn whole, with its bars
  bool show_all_ = true;      // the next present shows the whole window
  SDL_Rect picture_drawn_{};  // the part of the picture drawn since the last present
  Drawn layers_drawn_;        // the layers drawn since then
  Drawn layers_shown_;        // where the layers were at the last present
};

}  // namespace

std::unique_ptr<WindowCanvas> open_surface_canvas(SDL_Window* window, std::string& why) {
  // The window's own X11 image, not a texture of yet another renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) {
    why = std::string("cannot draw in the window's surface: ") + SDL_GetError();
    return nullptr;
  }
  // The picture is written as 32-bit pixels.
  if (target->format->BytesPerPixel != 4) {
    why = "the window's surface has " + std::to_string(target->format->BitsPerPixel) +
          "-bit pixels, not 32";
    return nullptr;
  }
  return std::make_unique<SurfaceCanvas>(window);
}

}  // namespace host
