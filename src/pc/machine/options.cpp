// The options every program of the machine accepts, and what this program knows of itself.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "machine/machine_object.h"
#include "pc/machine.h"

namespace pc {

// A finite range: the clock's conversions stay exact, and NaN or a speed no show could end at
// is refused. Faster than that, `max` runs the virtual clock.
constexpr double kSlowestSpeed = 0.01;
constexpr double kFastestSpeed = 1000;

std::string parse_window_size(const std::string& text, int& window_width, int& window_height) {
  int width = 0;
  int height = 0;
  char x = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 ||
      (x != 'x' && x != 'X')) {
    return "expected WIDTHxHEIGHT, e.g. 1600x1200: " + text;
  }
  if (width < 320 || height < 200 || width > 16384 || height > 16384) {
    return "the window is at least 320x200 and at most 16384x16384: " + text;
  }
  window_width = width;
  window_height = height;
  return "";
}

void add_machine_options(CLI::App& app, Options& options, OptionSet set) {
  const bool windowed = set == OptionSet::kWindowed;
  if (windowed) app.add_flag("--headless", options.headless, "No window and no audio device");
  app.add_option_function<std::string>(
         "--speed",
         [&options](const std::string& text) {
           if (text == "max") {
             options.virtual_clock = true;
             options.headless = true;
             return;
           }
           std::size_t used = 0;
           double v = 0;
           try {
             v = std::stod(text, &used);
           } catch (const std::exception&) {
             used = 0;
           }
           if (used != text.size() || !(v >= kSlowestSpeed && v <= kFastestSpeed)) {
             throw CLI::ValidationError("--speed",
                                        text + " is not a number from 0.01 to 1000, nor max");
           }
           options.speed = v;
           options.virtual_clock = false;
         },
         "Run the machine clock N times faster (0.01 to 1000); max: headless, as fast as this "
         "machine can, the same frames on every run (time jumps whenever every program waits)")
      ->type_name("N|max");
  // A wrong option is one line naming the program, as every other error of the machine.
  app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
    std::string name = failed->get_name();
    name = name.substr(name.rfind('/') + 1);
    return name + ": " + error.what() + " (see --help)\n";
  });
  if (windowed) {
    app.add_flag("--unpaced", options.unpaced, "Whole-frame copies do not wait for the retrace");
    app.add_option("--capture", options.capture_dir, "Write a PNG at each screen event into DIR")
        ->type_name("DIR");
    app.add_flag("--fullscreen", options.full_screen, "Start the window in full screen");
    app.add_option_function<std::string>(
           "--window",
           [&options](const std::string& text) {
             const std::string why =
                 parse_window_size(text, options.window_width, options.window_height);
             if (!why.empty()) throw CLI::ValidationError("--window", why);
           },
           "The window's size at the start (default 1280x960)")
        ->type_name("WxH");
  }
  app.add_flag("--verbose", options.verbose, "Say more about what the machine does");
}

const Options& options() {
  return detail::machine().options;
}
const std::string& program_name() {
  return detail::machine().program_name;
}
bool verbose() {
  return detail::machine().options.verbose;
}

}  // namespace pc
