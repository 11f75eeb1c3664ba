// The window under a real X server (Xvfb): what it shows, keys as the machine sees them, the
// F12 pair, the sync overlay.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fresh_directory.h"
#include "png/png_image.h"
#include "shown_pixel.h"
#include "window/presenter.h"

namespace {

// Mesa's DRI driver loses a few bytes per X connection, and is unloaded when SDL closes the
// display, which would leave LeakSanitizer's report of them without names to suppress them by
// (sdl_leaks.cpp). Pinning the driver keeps it, and what it still points to, in the process.
void pin_dri_drivers() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        std::string_view name = info->dlpi_name;
        if (name.ends_with("_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// SDL's process-wide state (its D-Bus connection) goes only with SDL_Quit, which the presenter
// leaves to the process since other parts may use SDL too.
class SdlProcess : public ::testing::Environment {
 public:
  void TearDown() override { SDL_Quit(); }
};
const auto* const sdl_process = ::testing::AddGlobalTestEnvironment(new SdlProcess);

// Runs each test in a fresh empty directory, where the screenshots go.
class Window : public test_support::InFreshDirectory {
 protected:
  void SetUp() override {
    InFreshDirectory::SetUp();
    std::string why;
    presenter_ = host::Presenter::open("bramblix test", {}, why);
    ASSERT_NE(presenter_, nullptr) << why;
    pin_dri_drivers();
  }
  void TearDown() override {
    presenter_.reset();
    InFreshDirectory::TearDown();
  }

  // Puts a key press into the window's event queue, as the X server would.
  static void press(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // The presenter's window (the only one of this process).
  static SDL_Window* the_window() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 256 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
    return window;
  }

  // Polls the window for up to a second until it covers the display (`full`) or is back at its
  // 1280 x 960; returns whether it covers the display then. Without a window manager the window
  // is sized by the presenter itself, with one by the manager: either way it must cover it.
  bool settle_at_size(bool full) {
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    int width = 0;
    int height = 0;
    for (int i = 0; i < 100; ++i) {
      presenter_->poll();
      SDL_GetWindowSize(the_window(), &width, &height);
      const bool covers = width == bounds.w && height == bounds.h;
      if (covers == full && (full || (width == 1280 && height == 960))) break;
      SDL_Delay(10);
    }
    return width == bounds.w && height == bounds.h;
  }

  std::unique_ptr<host::Presenter> presenter_;
};

// Polls the window until `file` exists (the pair is written on a thread of its own).
bool poll_until_written(host::Presenter& presenter, const std::filesystem::path& file) {
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) {
    presenter.poll();
    SDL_Delay(10);
  }
  for (int i = 0; i < 20; ++i) {  // the writer ends a moment after its last file
    presenter.poll();
    SDL_Delay(10);
  }
  return std::filesystem::exists(file);
}

// The width and height in a PNG's header.
std::pair<int, int> png_size(const std::filesystem::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  unsigned char header[24] = {};
  if (in == nullptr) return {0, 0};
  const std::size_t got = std::fread(header, 1, sizeof header, in);
  std::fclose(in);
  if (got != sizeof header) return {0, 0};
  auto word = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {word(16), word(20)};
}

TEST_F(Window, ShowsTheImageThroughTheDacInFourToThree) {
  auto image = std::make_unique<host::ScreenImage>();
  image->graphics = true;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) image->pixels[y * 320 + x] = x < 160 ? 1 : (y < 100 ? 2 : 3);
  }
  const std::uint8_t dac[] = {63, 0, 0, 0, 0, 63, 32, 48, 16};  // red, blue, 130/195/65
  std::copy(std::begin(dac), std::end(dac), image->dac.begin() + 3);
  SDL_Window* window = the_window();
  struct Case {
    int width, height;
    int x, y;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {1280, 960, 320, 480, 0xFF0000},
      {1280, 960, 960, 240, 0x0000FF},
      {1280, 960, 960, 720, 0x82C341},
      {1280, 960, 0, 0, 0xFF0000},
      {1280, 960, 1279, 959, 0x82C341},
      // Wider than 4:3: black bars left and right of an 800 x 600 picture. (Sizes that fit on
      // xvfb-run's 1280 x 1024 screen: only what is on the screen can be read back.)
      {1200, 600, 100, 300, 0x000000},
      {1200, 600, 1100, 300, 0x000000},
      {1200, 600, 250, 300, 0xFF0000},
      {1200, 600, 900, 500, 0x82C341},
  };
  SDL_SetWindowPosition(window, 0, 0);
  for (const Case& c : cases) {
    SDL_SetWindowSize(window, c.width, c.height);
    for (int i = 0; i < 100; ++i) {  // until the server has sized it, and the picture is redrawn
      presenter_->poll();
      int width = 0;
      int height = 0;
      SDL_GetWindowSize(window, &width, &height);
      if (width == c.width && height == c.height) break;
      SDL_Delay(10);
    }
    presenter_->show(*image);
    presenter_->poll();
    EXPECT_EQ(shown_pixel(window, c.x, c.y), c.colour)
        << c.width << " x " << c.height << " at " << c.x << "," << c.y;
  }
}

TEST_F(Window, F12WritesThePairIntoCaptures) {
  auto image = std::make_unique<host::ScreenImage>();
  image->graphics = true;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) image->pixels[y * 320 + x] = static_cast<std::uint8_t>(x ^ y);
  }
  for (int i = 0; i < 768; ++i) image->dac[i] = static_cast<std::uint8_t>((i * 11) % 64);
  presenter_->show(*image);

  press(SDLK_F12);
  host::PresenterInput input = presenter_->poll();
  EXPECT_FALSE(input.quit);
  EXPECT_EQ(input.keys_pressed, 0);  // F12 is the window's own key
  EXPECT_TRUE(input.host_actions.empty());
  ASSERT_TRUE(poll_until_written(*presenter_, "captures/bramblix-0001.png"));
  ASSERT_TRUE(poll_until_written(*presenter_, "captures/bramblix-0001-320x200.png"));
  EXPECT_EQ(png_size("captures/bramblix-0001.png"), (std::pair{1600, 1200}));

  std::array<std::uint8_t, 64000> pixels{};
  std::array<std::uint8_t, 768> palette8{};
  ASSERT_TRUE(png::read_indexed_png("captures/bramblix-0001-320x200.png", pixels, palette8));
  EXPECT_EQ(pixels, image->pixels);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(palette8[i] >> 2, image->dac[i]) << "at " << i;

  press(SDLK_F12);  // the next pair beside it
  presenter_->poll();
  EXPECT_TRUE(poll_until_written(*presenter_, "captures/bramblix-0002-320x200.png"));
}

TEST_F(Window, F1TogglesTheOverlayAndSongKeysGoToTheHost) {
  auto image = std::make_unique<host::ScreenImage>();
  image->graphics = true;
  image->pixels.fill(3);
  image->dac.fill(20);
  presenter_->show(*image);
  EXPECT_FALSE(presenter_->overlay_shown());
  press(SDLK_F1);
  host::PresenterInput input = presenter_->poll();
  EXPECT_EQ(input.keys_pressed, 0);
  EXPECT_TRUE(presenter_->overlay_shown());
  overlay::SyncSnapshot snapshot;
  snapshot.song.seq = 11;
  snapshot.program = "orbika.exe";
  presenter_->show_sync(snapshot);  // drawn over the picture
  presenter_->note("volume 70 %");
  presenter_->set_paused(true);
  presenter_->show(*image);
  press(SDLK_F1);
  presenter_->poll();
  EXPECT_FALSE(presenter_->overlay_shown());

  press(SDLK_PLUS);
  press(SDLK_m);
  press(SDLK_RIGHT);
  press(SDLK_SPACE);
  input = presenter_->poll();
  EXPECT_EQ(input.keys_pressed, 0);  // none reaches a program's key poll
  const std::vector<host::WindowAction> expected = {
      host::WindowAction::kVolumeUp, host::WindowAction::kToggleMute,
      host::WindowAction::kNextOrder, host::WindowAction::kTogglePause};
  EXPECT_EQ(input.host_actions, expected);

  presenter_->set_title("bramblix \u2014 orbika.exe \u2014 11:32");
  EXPECT_STREQ(SDL_GetWindowTitle(the_window()), "bramblix \u2014 orbika.exe \u2014 11:32");
}

// ? (Shift+/) and H show the list of keys over the picture and hide it again; no program sees
// them.
TEST_F(Window, QuestionMarkAndHShowTheListOfKeysOverThePicture) {
  auto image = std::make_unique<host::ScreenImage>();
  image->graphics = true;
  image->pixels.fill(1);
  image->dac[3] = 63;  // red
  SDL_Window* window = the_window();
  SDL_SetWindowPosition(window, 0, 0);
  presenter_->show(*image);
  presenter_->poll();
  ASSERT_EQ(shown_pixel(window, 640, 480), 0xFF0000u);
  EXPECT_FALSE(presenter_->keys_shown());
  for (const auto& [key, modifiers] :
       {std::pair{SDLK_SLASH, KMOD_LSHIFT}, std::pair{SDLK_h, KMOD_NONE}}) {
    press(key, modifiers);
    host::PresenterInput input = presenter_->poll();
    EXPECT_EQ(input.keys_pressed, 0);
    EXPECT_TRUE(input.host_actions.empty());
    EXPECT_TRUE(presenter_->keys_shown());
    // The list's strip, centred: darker than the picture around it.
    EXPECT_NE(shown_pixel(window, 640, 480), 0xFF0000u);
    EXPECT_EQ(shown_pixel(window, 2, 2), 0xFF0000u);
    press(key, modifiers);
    presenter_->poll();
    EXPECT_FALSE(presenter_->keys_shown());
    EXPECT_EQ(shown_pixel(window, 640, 480), 0xFF0000u);
  }
}

TEST_F(Window, KeysCountQuitAndFullScreen) {
  struct Case {
    const char* what;
    SDL_Keycode key;
    Uint16 modifiers;
    Uint8 repeat;
    int keys_pressed;
    bool quit;
    bool full_screen;  // afterwards
  };
  const Case cases[] = {
      {"a letter", SDLK_a, KMOD_NONE, 0, 1, false, false},
      {"a held letter repeating", SDLK_a, KMOD_NONE, 1, 1, false, false},
      {"shift alone", SDLK_LSHIFT, KMOD_NONE, 0, 0, false, false},
      {"Enter", SDLK_RETURN, KMOD_NONE, 0, 1, false, false},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, 0, false, true},
      {"Alt+Enter held", SDLK_RETURN, KMOD_LALT, 1, 0, false, true},
      {"F11", SDLK_F11, KMOD_NONE, 0, 0, false, false},
      {"F11 again", SDLK_F11, KMOD_NONE, 0, 0, false, true},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    press(c.key, c.modifiers, c.repeat);
    host::PresenterInput input = presenter_->poll();
    EXPECT_EQ(input.keys_pressed, c.keys_pressed) << c.what;
    EXPECT_EQ(input.quit, c.quit) << c.what;
    EXPECT_EQ(settle_at_size(c.full_screen), c.full_screen) << c.what;
  }

  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_PushEvent(&close);
  EXPECT_TRUE(presenter_->poll().quit);
}

TEST_F(Window, ShowsTextModeAndSurvivesResizing) {
  SDL_Window* window = the_window();
  ASSERT_NE(window, nullptr);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 960);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "bramblix test");

  auto image = std::make_unique<host::ScreenImage>();
  image->graphics = true;
  image->pixels.fill(15);
  image->dac.fill(63);
  for (auto [w, h] : {std::pair{640, 400}, std::pair{300, 200}, std::pair{1920, 1080}}) {
    SDL_SetWindowSize(window, w, h);
    presenter_->poll();
    presenter_->show(*image);
  }
  presenter_->show(host::ScreenImage{});  // text mode: a black window, and a black screenshot
  press(SDLK_F12);
  ASSERT_TRUE(poll_until_written(*presenter_, "captures/bramblix-0001-320x200.png"));
  std::array<std::uint8_t, 64000> pixels{};
  std::array<std::uint8_t, 768> palette8{};
  ASSERT_TRUE(png::read_indexed_png("captures/bramblix-0001-320x200.png", pixels, palette8));
  EXPECT_EQ(pixels, (std::array<std::uint8_t, 64000>{}));
  EXPECT_EQ(palette8, (std::array<std::uint8_t, 768>{}));
}

// Asleep, the window wakes for its input and for the descriptor it was given, and otherwise
// when the time is up; it does not sleep while a note counts down.
TEST_F(Window, SleepsUntilInputTheDescriptorOrTheTime) {
  ASSERT_TRUE(presenter_->can_sleep()) << "no X11 connection to sleep on";
  const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  ASSERT_GE(wake, 0);
  // What the window's opening sent (shown, exposed, focus) may still be on its way.
  bool timed_out = false;
  for (int i = 0; i < 40 && !timed_out; ++i) {
    presenter_->poll();
    timed_out = !presenter_->sleep_until_input(wake, 50'000'000);
  }
  EXPECT_TRUE(timed_out);

  const std::uint64_t one = 1;
  ASSERT_EQ(write(wake, &one, sizeof one), 8);
  EXPECT_TRUE(presenter_->sleep_until_input(wake, 10'000'000'000));
  std::uint64_t rings = 0;
  ASSERT_EQ(read(wake, &rings, sizeof rings), 8);

  press(SDLK_a);
  EXPECT_TRUE(presenter_->sleep_until_input(wake, 10'000'000'000));
  EXPECT_EQ(presenter_->poll().keys_pressed, 1);

  presenter_->note("volume 70 %");
  EXPECT_FALSE(presenter_->can_sleep());
  close(wake);
}

}  // namespace
