// The window that shows the machine's screen: SDL2, the 4:3 shape a VGA monitor gave
// 320 x 200, sharp pixels, full screen on Alt+Enter or F11, the screenshot pair on F12, the sync
// overlay on F1, and short notes over the picture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/screen_image.h"
#include "overlay/sync_overlay.h"
#include "window_keys.h"

namespace host {

using media::ScreenImage;

// What the user did in the window since the last poll.
struct PresenterInput {
  bool quit = false;     // window closed or Esc pressed: switch the machine off
  int keys_pressed = 0;  // other keys pressed (they go to the programs' keyboard)
  // The window's keys it leaves to the host, in the order pressed: volume, mute, jumps, pause.
  std::vector<WindowAction> host_actions;
};

// How the window first appears.
struct WindowStart {
  bool full_screen = false;
  int width = 1280;  // the window's size when not full screen
  int height = 960;
  std::string screenshot_dir;  // where F12 writes its pair; empty: captures/ here
  bool sync_overlay = false;   // the sync overlay on from the start
  bool keys_hint = false;      // "? keys" for the first seconds
};

// Where the picture goes in a window's drawable area of `output_width` x `output_height` pixels:
// the largest 4:3 rectangle, centred (black bars around it), and the whole factors of the sharp
// first step, which scales 320 x 200 up to (320 * scale_x) x (200 * scale_y) nearest-neighbour,
// the largest that fits in the rectangle (at least 1), before the smooth scale to the rectangle.
struct Letterbox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int scale_x = 1;
  int scale_y = 1;
  friend bool operator==(const Letterbox&, const Letterbox&) = default;
};
Letterbox letterbox(int output_width, int output_height);

class Presenter {
 public:
  // Opens the window (resizable). Returns nullptr, with the reason in `why`, when there is no
  // display to open it on.
  static std::unique_ptr<Presenter> open(const std::string& title, const WindowStart& start,
                                         std::string& why);
  // No window: shows nothing, and nothing happens in it.
  static std::unique_ptr<Presenter> none();
  virtual ~Presenter() = default;

  // Whether there is anything to show the image on (else show need not be called).
  virtual bool shows() const { return true; }

  // Shows the image (letterboxed 4:3: nearest-neighbour up to the largest whole factor, then a
  // smooth scale to the final size). An image equal to the one shown draws nothing; a present
  // waits for the display's vertical sync where the display offers one. Returns whether the
  // image differed from the one shown.
  virtual bool show(const ScreenImage& image) = 0;
  // Handles the window's events: Alt+Enter and F11 toggle full screen, F1 the sync overlay, ? and
  // H the list of keys; F12 writes the screenshot pair of the last image shown into the
  // screenshot folder (on a thread of its own) and says where on standard error and in a note.
  virtual PresenterInput poll() = 0;

  // Whether the sync overlay is on: then the host hands it a snapshot now and then.
  virtual bool overlay_shown() const { return false; }
  // Whether the list of keys is shown over the picture.
  virtual bool keys_shown() const { return false; }
  // The overlay's values from now on (drawn over the picture, never into it).
  virtual void show_sync(const overlay::SyncSnapshot&) {}
  // A short line over the picture for a moment ("volume 70 %").
  virtual void note(const std::string&) {}
  // "paused" over the picture while set.
  virtual void set_paused(bool) {}
  virtual void set_title(const std::string&) {}

  // Whether the window may sleep until it has input (sleep_until_input): nothing of its own is
  // due (no note counting down, no screenshot being written, no panel; "paused" stands still),
  // and it knows its display's connection.
  virtual bool can_sleep() const { return false; }
  // Returns once the display has input for the window, `wake_fd` is readable, or `timeout_ns`
  // of wall time has passed (then false); at once when input is already waiting.
  virtual bool sleep_until_input(int /*wake_fd*/, std::int64_t /*timeout_ns*/) { return true; }
};

}  // namespace host
