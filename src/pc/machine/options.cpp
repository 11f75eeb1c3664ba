// The options every program of the machine accepts, and what this program knows of itself.
#include <CLI/CLI.hpp>

#include "machine/machine_object.h"
#include "pc/machine.h"

namespace pc {

void add_machine_options(CLI::App& app, Options& options) {
  app.add_flag("--headless", options.headless, "No window and no audio device");
  app.add_option("--speed", options.speed, "Run the machine clock N times faster")
      ->check(CLI::PositiveNumber);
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
