// The options every program of the machine accepts, and what this program knows of itself.
#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

#include "machine/machine_object.h"
#include "pc/machine.h"
#include "usage/decimal.h"
#include "usage/usage.h"

namespace pc {

// A finite range: the clock's conversions stay exact, and NaN or a speed no show could end at
// is refused. Faster than that, `max` runs the virtual clock.
constexpr double kSlowestSpeed = 0.01;
constexpr double kFastestSpeed = 1000;

std::string parse_window_size(const std::string& text, int& window_width, int& window_height) {
  // In decimal, each at least the picture's 320 x 200 and at most 16384.
  const auto x = text.find_first_of("xX");
  const auto width = x == std::string::npos
                         ? std::nullopt
                         : usage::decimal_integer(std::string_view(text).substr(0, x));
  const auto height = x == std::string::npos
                          ? std::nullopt
                          : usage::decimal_integer(std::string_view(text).substr(x + 1));
  if (!width || !height || *width < 320 || *height < 200 || *width > 16384 || *height > 16384) {
    return "WIDTHxHEIGHT, from 320x200 to 16384x16384, e.g. 1600x1200";
  }
  window_width = static_cast<int>(*width);
  window_height = static_cast<int>(*height);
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
           const auto v = usage::decimal_number(text);
           if (!v || !(*v >= kSlowestSpeed && *v <= kFastestSpeed)) {
             throw usage::refusal("--speed", text, "a number from 0.01 to 1000, or max");
           }
           options.speed = *v;
           options.virtual_clock = false;
         },
         "Run the machine clock N times faster (0.01 to 1000); max: headless, as fast as this "
         "machine can, the same frames on every run (time jumps whenever every program waits)")
      ->type_name("N|max");
  // A wrong option is one line naming the program, as every other error of the machine.
  usage::word_errors(app);
  if (windowed) {
    app.add_flag("--unpaced", options.unpaced, "Whole-frame copies do not wait for the retrace");
    app.add_option("--capture", options.capture_dir, "Write a PNG at each screen event into DIR")
        ->type_name("DIR");
    app.add_flag("--fullscreen", options.full_screen, "Start the window in full screen");
    app.add_option_function<std::string>(
           "--window",
           [&options](const std::string& text) {
             const std::string takes =
                 parse_window_size(text, options.window_width, options.window_height);
             if (!takes.empty()) throw usage::refusal("--window", text, takes);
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
