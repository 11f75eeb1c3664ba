// The SDL2 window. When the image changes, the 320 x 200 indices go through the DAC and are
// repeated by whole factors (sharp pixels) into a streaming texture; each present scales that
// smoothly into the letterbox (no uneven pixel widths), one pass, and fills only the bars around
// it. Nothing is drawn while neither the image nor the window changes, and presents wait for the
// display's vertical sync where it offers one.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pc/display.h"
#include "png_image.h"
#include "presenter.h"

namespace pc {
namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 960;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kLastScreenshotNumber = 9999;

std::string sdl_error(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

bool is_modifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

class SdlPresenter final : public Presenter {
 public:
  ~SdlPresenter() override {
    if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
    if (screen_ != nullptr) SDL_DestroyTexture(screen_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Called once SDL's video is up; on failure the reason is in `why` and the destructor cleans up.
  bool create(const std::string& title, std::string& why) {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWindowWidth, kWindowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
      why = sdl_error("cannot open a window");
      return false;
    }
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    // The machine clock paces the frames; vertical sync only keeps a present from tearing or
    // from drawing more often than the display shows.
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
      why = sdl_error("cannot draw in the window");
      return false;
    }
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
    if (screen_ == nullptr) {
      why = sdl_error("cannot make the screen texture");
      return false;
    }
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
    SDL_StopTextInput();  // keys are all it needs: no input method windows
    draw();
    return true;
  }

  // The same image again (in text mode: text mode again) leaves the window as it is.
  void show(const ScreenImage& image) override {
    const bool same = image.graphics == last_.graphics &&
                      (!image.graphics || (image.pixels == last_.pixels && image.dac == last_.dac));
    if (same) return;
    last_ = image;
    image_changed_ = true;
    draw();
  }

  PresenterInput poll() override {
    PresenterInput input;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          input.quit = true;
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) input.quit = true;
          // Redraw at once, so a resized or uncovered window is never left blank between frames.
          if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            draw();
          }
          break;
        case SDL_RENDER_DEVICE_RESET:  // the textures' contents are lost: fill them again
          image_changed_ = true;
          draw();
          break;
        case SDL_KEYDOWN:
          on_key(event.key, input);
          break;
        default:
          break;
      }
    }
    return input;
  }

 private:
  void on_key(const SDL_KeyboardEvent& key, PresenterInput& input) {
    SDL_Keycode code = key.keysym.sym;
    bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    if (code == SDLK_ESCAPE) {
      input.quit = true;
    } else if (code == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0)) {
      if (key.repeat == 0) toggle_full_screen();
    } else if (code == SDLK_F12) {
      if (key.repeat == 0) save_screenshot();
    } else if (!is_modifier(code)) {
      ++input.keys_pressed;  // held keys repeat, as the keyboard's typematic did
    }
  }

  void toggle_full_screen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      std::fprintf(stderr, "bramblix: %s\n", sdl_error("cannot switch full screen").c_str());
    }
  }

  // "bramblix-NNNN.png" in the current directory, the first number not yet taken.
  void save_screenshot() {
    std::error_code error;
    for (int number = 0; number <= kLastScreenshotNumber; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "bramblix-%04d.png", number);
      if (std::filesystem::exists(name, error)) continue;
      // What the window shows: in text mode, black.
      static const ScreenImage black;
      const ScreenImage& image = last_.graphics ? last_ : black;
      std::string why;
      if (!write_indexed_png(name, image.pixels.data(), image.dac, why)) {
        std::fprintf(stderr, "bramblix: screenshot: %s\n", why.c_str());
      }
      return;
    }
    std::fprintf(stderr,
                 "bramblix: screenshot: bramblix-0000.png to bramblix-%04d.png all exist; "
                 "move some away\n",
                 kLastScreenshotNumber);
  }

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
    image_changed_ = true;  // the new texture holds nothing yet
    return true;
  }

  // The indices through the DAC into `texture`, each pixel repeated scale_x times across and
  // each row scale_y times down: the nearest-neighbour step done once per image, on the CPU.
  void upload(SDL_Texture* texture, int scale_x, int scale_y) {
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
      colours[i] = 0xFF000000u | std::uint32_t{dac_to_8bit(last_.dac[3 * i])} << 16 |
                   std::uint32_t{dac_to_8bit(last_.dac[3 * i + 1])} << 8 |
                   dac_to_8bit(last_.dac[3 * i + 2]);
    }
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return;
    const std::size_t row_bytes = sizeof(std::uint32_t) * kScreenWidth * scale_x;
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* first = static_cast<std::uint8_t*>(texels) + std::size_t(y) * scale_y * pitch;
      auto* row = reinterpret_cast<std::uint32_t*>(first);
      const std::uint8_t* indices = last_.pixels.data() + y * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint32_t colour = colours[indices[x]];
        for (int i = 0; i < scale_x; ++i) *row++ = colour;
      }
      for (int i = 1; i < scale_y; ++i)
        std::memcpy(first + std::size_t(i) * pitch, first, row_bytes);
    }
    SDL_UnlockTexture(texture);
  }

  // Black where the picture does not cover the drawable area.
  void fill_bars(const Letterbox& box, int width, int height) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    const SDL_Rect bars[4] = {{0, 0, width, box.y},
                              {0, box.y + box.height, width, height - box.y - box.height},
                              {0, box.y, box.x, box.height},
                              {box.x + box.width, box.y, width - box.x - box.width, box.height}};
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    }
  }

  void draw() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Letterbox box = letterbox(width, height);
    if (!last_.graphics || box.width <= 0) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderPresent(renderer_);
      return;
    }
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    const bool sharp = ensure_sharp(box.scale_x, box.scale_y);
    if (image_changed_) {
      if (sharp) {
        upload(sharp_, box.scale_x, box.scale_y);
      } else {
        upload(screen_, 1, 1);
      }
      image_changed_ = false;
    }
    fill_bars(box, width, height);
    SDL_RenderCopy(renderer_, sharp ? sharp_ : screen_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // 320 x 200, the DAC applied
  SDL_Texture* sharp_ = nullptr;   // (320 * sharp_scale_x_) x (200 * sharp_scale_y_)
  int sharp_scale_x_ = 0;
  int sharp_scale_y_ = 0;
  ScreenImage last_;
  bool image_changed_ = true;  // last_ is not yet in the textures
};

}  // namespace

std::unique_ptr<Presenter> Presenter::open(const std::string& title, std::string& why) {
  // SDL would otherwise fall back to drivers that show nothing (offscreen) or take over the
  // console (kmsdrm); those only when asked for by name.
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  bool by_name = requested != nullptr && *requested != '\0';
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!by_name && (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    why = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  // The machine handles Ctrl-C itself; SDL must not turn it into a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A full-screen show stays up when another window takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = sdl_error("no display to open a window on");
    return nullptr;
  }
  std::string driver = SDL_GetCurrentVideoDriver();
  if (!by_name && driver != "x11" && driver != "wayland") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = "no display to open a window on (SDL found only its \"" + driver + "\" driver)";
    return nullptr;
  }
  auto presenter = std::make_unique<SdlPresenter>();
  if (!presenter->create(title, why)) return nullptr;
  return presenter;
}

}  // namespace pc
