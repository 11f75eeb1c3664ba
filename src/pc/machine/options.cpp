// The options every program of the machine accepts, and what this program knows of itself.
#include <CLI/CLI.hpp>
#include <string>

#include "machine/machine_object.h"
#include "pc/machine.h"

namespace pc {

void add_machine_options(CLI::App& app, Options& options) {
  app.add_flag("--headless", options.headless, "No window and no audio device");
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
           if (used != text.size() || !(v > 0)) {
             throw CLI::ValidationError("--speed", "must be a positive number or max: " + text);
           }
           options.speed = v;
           options.virtual_clock = false;
         },
         "Run the machine clock N times faster; max: headless, as fast as this machine can, "
         "the same frames on every run (time jumps whenever every program waits)")
      ->type_name("N|max");
  app.add_flag("--unpaced", options.unpaced, "Whole-frame copies do not wait for the retrace");
  app.add_option("--capture", options.capture_dir, "Write a PNG at each screen event into DIR");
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
