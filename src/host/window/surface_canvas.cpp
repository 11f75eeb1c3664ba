// The window through its own surface, drawn on the CPU (smooth_picture.h: the rows scaled across
// when the image changes, then per present one pass down into the letterbox), the bars filled,
// the layers blended, and the surface put on the window (X11's shared-memory image). No
// vertical sync here: the machine clock paces the presents.
#include <string>

#include "smooth_picture.h"
#include "window_canvas.h"

namespace host {
namespace {

class SurfaceLayer final : public WindowLayer {
 public:
  SurfaceLayer(SDL_Window* window, SDL_Surface* surface) : window_(window), surface_(surface) {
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
  }

 private:
  SDL_Window* window_;
  SDL_Surface* surface_;
};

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
  }

  void draw_picture(const ScreenImage& image, bool changed, const Letterbox& box) override {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    const bool new_format = target->format->format != format_;
    if (picture_.layout(box) || new_format || changed) {
      format_ = target->format->format;
      const SDL_PixelFormat* format = target->format;
      picture_.set_image(image.pixels, dac_colours(image, [format](Uint8 r, Uint8 g, Uint8 b) {
                           return SDL_MapRGB(format, r, g, b);
                         }));
    }
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    for (const SDL_Rect& bar : letterbox_bars(box, target->w, target->h)) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, black);
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    auto* corner = static_cast<std::uint8_t*>(target->pixels) + std::size_t(box.y) * target->pitch +
                   std::size_t(box.x) * sizeof(std::uint32_t);
    picture_.write(corner, target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  }

  std::unique_ptr<WindowLayer> make_layer(int width, int height) override {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    return std::make_unique<SurfaceLayer>(window_, surface);
  }

  void present() override { SDL_UpdateWindowSurface(window_); }

 private:
  SDL_Window* window_;
  SmoothPicture picture_;
  Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;  // the pixel format picture_ holds its rows in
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
