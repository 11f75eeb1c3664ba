// The window through SDL's renderer. When the image changes, the sharp step goes into a
// streaming texture; each present scales that smoothly into the letterbox (no uneven pixel
// widths), one pass, and fills only the bars around it. Presents wait for the display's vertical
// sync where it offers one.
#include <string>

#include "window_canvas.h"

namespace host {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

std::uint32_t argb(Uint8 red, Uint8 green, Uint8 blue) {
  return 0xFF000000u | std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
}

class TextureLayer final : public WindowLayer {
 public:
  TextureLayer(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height)
      : renderer_(renderer), texture_(texture), width_(width), height_(height) {
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  ~TextureLayer() override { SDL_DestroyTexture(texture_); }
  bool paint(const std::function<void(const overlay::Canvas&)>& paint) override {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &texels, &pitch) != 0) return false;
    paint({static_cast<overlay::Argb*>(texels), width_, height_, pitch / 4});
    SDL_UnlockTexture(texture_);
    return true;
  }
  void draw(int x, int y) override {
    const SDL_Rect at{x, y, width_, height_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &at);
  }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  int width_;
  int height_;
};

class RendererCanvas final : public WindowCanvas {
 public:
  explicit RendererCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~RendererCanvas() override {
    if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
    if (screen_ != nullptr) SDL_DestroyTexture(screen_);
    SDL_DestroyRenderer(renderer_);
  }

  bool create(std::string& why) {
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
    if (screen_ == nullptr) {
      why = std::string("cannot make the screen texture: ") + SDL_GetError();
      return false;
    }
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
    return true;
  }

  // Whether GL here is a software rasteriser (or SDL fell back to its own software renderer).
  bool rasterises_on_the_cpu() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0)
      return true;
    if (SDL_GL_GetCurrentContext() == nullptr) return false;  // not GL: trust it
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
    if (name == nullptr) return false;
    const std::string renderer(name);
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
      if (renderer.find(software) != std::string::npos) return true;
    }
    return false;
  }

  void output_size(int& width, int& height) override {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
  }

  void clear() override {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  void draw_picture(const ScreenImage& image, bool changed, const Letterbox& box) override {
    const bool sharp = ensure_sharp(box.scale_x, box.scale_y);
    if (changed || stale_) {
      if (sharp) {
        upload(image, sharp_, box.scale_x, box.scale_y);
      } else {
        upload(image, screen_, 1, 1);
      }
      stale_ = false;
    }
    int width = 0;
    int height = 0;
    output_size(width, height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& bar : letterbox_bars(box, width, height)) {
      if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    }
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    SDL_RenderCopy(renderer_, sharp ? sharp_ : screen_, nullptr, &target);
  }

  std::unique_ptr<WindowLayer> make_layer(int width, int height) override {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return nullptr;
    return std::make_unique<TextureLayer>(renderer_, texture, width, height);
  }

  void present() override { SDL_RenderPresent(renderer_); }

 private:
  // Recreates the sharp texture when the whole factors change; false if it cannot be had (then
  // the screen is scaled in one nearest-neighbour step).
  bool ensure_sharp(int scale_x, int scale_y) {
    if (sharp_ != nullptr && scale_x == sharp_scale_x_ && scale_y == sharp_scale_y_) return true;
    if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth * scale_x, kScreenHeight * scale_y);
    if (sharp_ == nullptr) return false;
    SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    sharp_scale_x_ = scale_x;
    sharp_scale_y_ = scale_y;
    stale_ = true;  // the new texture holds nothing yet
    return true;
  }

  static void upload(const ScreenImage& image, SDL_Texture* texture, int scale_x, int scale_y) {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return;
    write_sharp_picture(image, dac_colours(image, argb), texels, pitch, scale_x, scale_y);
    SDL_UnlockTexture(texture);
  }

  SDL_Renderer* renderer_;
  SDL_Texture* screen_ = nullptr;  // 320 x 200, the DAC applied
  SDL_Texture* sharp_ = nullptr;   // (320 * sharp_scale_x_) x (200 * sharp_scale_y_)
  int sharp_scale_x_ = 0;
  int sharp_scale_y_ = 0;
  bool stale_ = true;  // the textures do not hold the image drawn last
};

std::unique_ptr<RendererCanvas> open_renderer(SDL_Window* window, std::string& why) {
  // The machine clock paces the frames; vertical sync only keeps a present from tearing or
  // from drawing more often than the display shows.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    why = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  auto canvas = std::make_unique<RendererCanvas>(renderer);
  if (!canvas->create(why)) return nullptr;
  return canvas;
}

}  // namespace

std::unique_ptr<WindowCanvas> WindowCanvas::open(SDL_Window* window, CanvasKind kind,
                                                 std::string& why) {
  std::string surface_why;
  if (kind == CanvasKind::kSurface) {
    if (auto surface = open_surface_canvas(window, surface_why)) return surface;
    auto renderer = open_renderer(window, why);
    if (renderer == nullptr) why = surface_why + "; " + why;
    return renderer;
  }
  auto renderer = open_renderer(window, why);
  if (renderer != nullptr && !renderer->rasterises_on_the_cpu()) return renderer;
  // GL was not on a GPU after all (the choice could not tell): the surface does better, and a
  // window has either a renderer or a surface of its own.
  renderer.reset();
  if (auto surface = open_surface_canvas(window, surface_why)) return surface;
  if (auto again = open_renderer(window, why)) return again;
  if (!surface_why.empty()) why += "; " + surface_why;
  return nullptr;
}

}  // namespace host
