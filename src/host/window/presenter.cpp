// The SDL2 window: its events and keys, and what is drawn when. The picture is letterboxed 4:3,
// sharp by whole factors and then smoothly scaled (window_canvas.h says on what). The sync
// overlay and the notes are layers of their own blended over the picture, so they never reach
// video memory or a capture. Nothing is drawn while neither the image, the window nor what is
// shown over the picture changes.
#include <SDL.h>
#include <langinfo.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "display_connection.h"
#include "overlay/bitmap_font.h"
#include "presenter.h"
#include "screenshot/screenshot.h"
#include "wait_readable.h"
#include "window_canvas.h"
#include "window_manager.h"

namespace host {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr Uint64 kNoteMs = 2500;
constexpr overlay::Argb kNoteBackground = overlay::argb(0xC0, 0x10, 0x10, 0x18);
constexpr overlay::Argb kNoteText = overlay::argb(0xFF, 0xF0, 0xF0, 0xF0);

std::string sdl_error(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

// Lines of text in the overlay's font on a translucent strip, as a layer to blend over the
// picture.
struct TextLayer {
  std::unique_ptr<WindowLayer> layer;
  int width = 0;
  int height = 0;

  void reset() { layer.reset(); }
  void make(WindowCanvas& canvas, const std::string& text, int scale) {
    constexpr int kPad = 3;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    width = (static_cast<int>(longest) * overlay::kCellWidth + 2 * kPad) * scale;
    height = (static_cast<int>(lines.size()) * overlay::kCellHeight + 2 * kPad) * scale;
    layer = canvas.make_layer(width, height);
    if (layer == nullptr) return;
    layer->paint([&](const overlay::Canvas& pixels) {
      pixels.fill(0, 0, width, height, kNoteBackground);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = (kPad + static_cast<int>(i) * overlay::kCellHeight) * scale;
        overlay::draw_text(pixels, kPad * scale, y, lines[i], kNoteText, scale);
      }
    });
  }
  void draw(int x, int y) const {
    if (layer != nullptr) layer->draw(x, y);
  }
};

// The list of keys the window shows: --help's, without its heading line.
std::string keys_list() {
  const std::string help = kWindowKeysHelp;
  std::string list = help.substr(help.find('\n') + 1);
  while (!list.empty() && list.back() == '\n') list.pop_back();
  return list;
}

// Writes the F12 pair on a thread of its own (the scaled PNG takes most of a tenth of a second),
// one at a time; the line it wrote, or why it could not, is taken once it is done.
class ScreenshotWriter {
 public:
  ~ScreenshotWriter() {
    if (thread_.joinable()) thread_.join();
  }
  bool busy() const { return thread_.joinable(); }
  // Into `folder`, or captures/ in the current directory when it is empty.
  void start(const ScreenImage& image, const std::string& folder) {
    auto copy = std::make_shared<ScreenImage>(image);
    done_.store(false);
    thread_ = std::thread([this, copy, folder] {
      std::string why;
      std::error_code error;
      const std::filesystem::path here = std::filesystem::current_path(error);
      const std::filesystem::path into =
          folder.empty() ? here / screenshot::kCapturesFolder : std::filesystem::path(folder);
      const auto pair =
          screenshot::write_screenshot_pair_into(into, copy->pixels.data(), copy->dac, why);
      std::lock_guard lock(mutex_);
      ok_ = pair.has_value();
      line_ = pair ? screenshot::describe(*pair, here) : why;
      done_.store(true);
    });
  }
  // Once the pair is written (or has failed): whether it was, and the line.
  std::optional<std::pair<bool, std::string>> take() {
    if (!thread_.joinable() || !done_.load()) return std::nullopt;
    thread_.join();
    std::lock_guard lock(mutex_);
    return std::pair{ok_, line_};
  }

 private:
  std::thread thread_;
  std::atomic<bool> done_{false};
  std::mutex mutex_;
  bool ok_ = false;
  std::string line_;
};

class SdlPresenter final : public Presenter {
 public:
  ~SdlPresenter() override {
    note_.reset();
    keys_.reset();
    paused_layer_.reset();
    overlay_.reset();
    canvas_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Called once SDL's video is up; on failure the reason is in `why` and the destructor cleans up.
  bool create(const std::string& title, const WindowStart& start, std::string& why) {
    // A window for GL from the start where the renderer will draw in it (SDL would otherwise
    // make the window again for it), and a plain one for the surface, which loads no GL at all.
    CanvasKind kind = choose_canvas(std::string(SDL_GetCurrentVideoDriver()) == "x11");
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (kind == CanvasKind::kRenderer) {
      window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 start.width, start.height, flags | SDL_WINDOW_OPENGL);
      if (window_ == nullptr) kind = CanvasKind::kSurface;  // no GL to be had
    }
    if (window_ == nullptr) {
      window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 start.width, start.height, flags);
    }
    if (window_ == nullptr) {
      why = sdl_error("cannot open a window");
      return false;
    }
    title_ = title;
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    canvas_ = WindowCanvas::open(window_, kind, why);
    if (canvas_ == nullptr) return false;
    SDL_StopTextInput();  // keys are all it needs: no input method windows
    display_fd_ = display_connection_fd(window_);
    screenshot_dir_ = start.screenshot_dir;
    overlay_on_ = start.sync_overlay;
    if (start.full_screen) set_full_screen(true);
    if (start.keys_hint) {
      note("? keys");
    } else {
      draw();
    }
    return true;
  }

  // The same image again (in text mode: text mode again) leaves the window as it is.
  bool show(const ScreenImage& image) override {
    const bool same = image.graphics == last_.graphics &&
                      (!image.graphics || (image.pixels == last_.pixels && image.dac == last_.dac));
    if (same) return false;
    last_ = image;
    image_changed_ = true;
    draw();
    return true;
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
            canvas_->invalidate();
            draw();
          }
          break;
        case SDL_RENDER_DEVICE_RESET:  // the textures' contents are lost: fill them again
          image_changed_ = true;
          overlay_changed_ = true;
          note_scale_ = 0;
          keys_scale_ = 0;
          paused_scale_ = 0;
          canvas_->invalidate();
          draw();
          break;
        case SDL_KEYDOWN:
          on_key(event.key, input);
          break;
        default:
          break;
      }
    }
    if (auto written = screenshots_.take()) {
      std::fprintf(stderr, "bramblix: screenshot: %s\n", written->second.c_str());
      note(written->first ? written->second : "no screenshot: " + written->second);
    }
    if (!note_text_.empty() && SDL_GetTicks64() >= note_until_) {
      note_text_.clear();
      draw();
    }
    return input;
  }

  bool overlay_shown() const override { return overlay_on_; }
  bool keys_shown() const override { return keys_on_; }

  void show_sync(const overlay::SyncSnapshot& snapshot) override {
    sync_ = snapshot;
    overlay_changed_ = true;
    if (overlay_on_) draw();
  }

  void note(const std::string& text) override {
    note_text_ = text;
    note_scale_ = 0;  // made afresh at the next draw
    note_until_ = SDL_GetTicks64() + kNoteMs;
    draw();
  }

  void set_paused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    draw();
  }

  void set_title(const std::string& title) override {
    if (title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
  }

  bool can_sleep() const override {
    return display_fd_ >= 0 && note_text_.empty() && !screenshots_.busy() && !overlay_on_;
  }

  bool sleep_until_input(int wake_fd, std::int64_t timeout_ns) override {
    const Uint64 until =
        SDL_GetTicks64() + static_cast<Uint64>(std::max<std::int64_t>(timeout_ns, 0) / 1'000'000);
    for (;;) {
      // Events SDL or Xlib already read from the connection would not make it readable again;
      // what the display sends that SDL keeps to itself (the title's property changing) is no
      // input.
      SDL_PumpEvents();
      if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
      const Uint64 now = SDL_GetTicks64();
      if (now >= until) return false;
      switch (
          wait_readable(display_fd_, wake_fd, static_cast<std::int64_t>(until - now) * 1'000'000)) {
        case Readable::kNeither:
          return false;
        case Readable::kSecond:
          return true;
        case Readable::kFirst:
          break;
      }
    }
  }

 private:
  void on_key(const SDL_KeyboardEvent& key, PresenterInput& input) {
    const KeyPress press{key.keysym.sym, (key.keysym.mod & KMOD_ALT) != 0, key.repeat != 0,
                         (key.keysym.mod & KMOD_SHIFT) != 0};
    switch (const WindowAction action = window_action(press)) {
      case WindowAction::kProgramKey:
        ++input.keys_pressed;
        break;
      case WindowAction::kNothing:
        break;
      case WindowAction::kQuit:
        input.quit = true;
        break;
      case WindowAction::kToggleFullScreen:
        set_full_screen(!full_screen());
        break;
      case WindowAction::kScreenshot:
        save_screenshot();
        break;
      case WindowAction::kToggleOverlay:
        overlay_on_ = !overlay_on_;
        overlay_changed_ = true;
        draw();
        break;
      case WindowAction::kToggleKeys:
        keys_on_ = !keys_on_;
        draw();
        break;
      default:
        input.host_actions.push_back(action);
        break;
    }
  }

  bool full_screen() const {
    return bare_full_screen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  // Desktop full screen, so no video mode changes, asked of the window manager; without one to
  // honour it, the window itself is moved and sized to cover the display. Then drawn at the new
  // size at once (and again when the window's new size arrives).
  void set_full_screen(bool full) {
    if (full == full_screen()) return;
    if (!full && bare_full_screen_) {
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      bare_full_screen_ = false;
    } else if (full && !window_manager_present(window_)) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
        std::fprintf(stderr, "bramblix: %s\n", sdl_error("cannot switch full screen").c_str());
        return;
      }
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      SDL_RaiseWindow(window_);
      bare_full_screen_ = true;
    } else if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      std::fprintf(stderr, "bramblix: %s\n", sdl_error("cannot switch full screen").c_str());
      return;
    }
    draw();
  }

  void save_screenshot() {
    if (screenshots_.busy()) return;  // the last one is still being written
    static const ScreenImage black;   // what the window shows in text mode
    screenshots_.start(last_.graphics ? last_ : black, screenshot_dir_);
  }

  // The sync panel at the overlay's scale for this window, redrawn when its values changed.
  void draw_overlay(const Letterbox& box, int width, int height) {
    const int scale = overlay::panel_scale(width, height);
    const int w = overlay::kPanelWidth * scale;
    const int h = overlay::kPanelHeight * scale;
    if (overlay_ == nullptr || scale != overlay_scale_) {
      overlay_ = canvas_->make_layer(w, h);
      if (overlay_ == nullptr) return;
      overlay_scale_ = scale;
      overlay_changed_ = true;
    }
    if (overlay_changed_) {
      if (!overlay_->paint(
              [&](const overlay::Canvas& pixels) { overlay::draw_sync_overlay(sync_, pixels); }))
        return;
      overlay_changed_ = false;
    }
    const int margin = 4 * scale;
    overlay_->draw(box.x + margin, box.y + margin);
  }

  // What is shown over the picture: the sync panel, the list of keys, "paused", a note.
  void draw_layers(const Letterbox& box, int width, int height) {
    if (overlay_on_) draw_overlay(box, width, height);
    const int scale = overlay::panel_scale(width, height);
    if (keys_on_) {
      if (keys_.layer == nullptr || keys_scale_ != scale) {
        keys_.make(*canvas_, keys_list(), scale);
        keys_scale_ = scale;
      }
      // Centred, over the sync panel if both are on: the one asked for to read now.
      keys_.draw(box.x + std::max(0, (box.width - keys_.width) / 2),
                 box.y + std::max(0, (box.height - keys_.height) / 2));
    }
    if (paused_) {
      if (paused_layer_.layer == nullptr || paused_scale_ != scale) {
        paused_layer_.make(*canvas_, "paused", 2 * scale);
        paused_scale_ = scale;
      }
      paused_layer_.draw(box.x + (box.width - paused_layer_.width) / 2,
                         box.y + (box.height - paused_layer_.height) / 2);
    }
    if (!note_text_.empty()) {
      if (note_.layer == nullptr || note_scale_ != scale) {
        note_.make(*canvas_, note_text_, scale);
        note_scale_ = scale;
      }
      const int margin = 4 * scale;
      note_.draw(box.x + margin, box.y + box.height - margin - note_.height);
    }
  }

  void draw() {
    int width = 0;
    int height = 0;
    canvas_->output_size(width, height);
    const Letterbox box = letterbox(width, height);
    if (!last_.graphics || box.width <= 0) {
      canvas_->clear();
    } else {
      canvas_->draw_picture(last_, image_changed_, box);
      image_changed_ = false;
    }
    if (box.width > 0) draw_layers(box, width, height);
    canvas_->present();
  }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowCanvas> canvas_;
  ScreenImage last_;
  bool image_changed_ = true;  // last_ is not yet on the canvas
  std::string title_;
  bool bare_full_screen_ = false;  // full screen by the window's own size (no window manager)
  SDL_Rect windowed_{};            // where the window was before

  bool overlay_on_ = false;
  overlay::SyncSnapshot sync_;
  std::unique_ptr<WindowLayer> overlay_;  // the panel at overlay_scale_
  int overlay_scale_ = 0;
  bool overlay_changed_ = true;  // sync_ is not yet in the layer

  std::string note_text_;  // empty: no note
  Uint64 note_until_ = 0;
  TextLayer note_;
  int note_scale_ = 0;
  bool keys_on_ = false;
  TextLayer keys_;
  int keys_scale_ = 0;
  bool paused_ = false;
  TextLayer paused_layer_;
  int paused_scale_ = 0;

  ScreenshotWriter screenshots_;
  std::string screenshot_dir_;  // empty: captures/ in the current directory
  int display_fd_ = -1;         // the display's connection, where the window's input arrives
};

}  // namespace

std::unique_ptr<Presenter> Presenter::open(const std::string& title, const WindowStart& start,
                                           std::string& why) {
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
  // Xlib converts the UTF-8 title through the locale's character set: in the C locale the em
  // dashes come out mangled and each conversion leaks. Characters only: numbers stay as they are.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
      std::setlocale(LC_CTYPE, "C.UTF-8");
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
  if (!presenter->create(title, start, why)) return nullptr;
  return presenter;
}

}  // namespace host
