/*
 * Declares the watching options on a CLI11 parser and words two messages about them.
 * add_watch_options ties the options to fields of the caller's WatchOptions, which are filled in
 * when the parser runs, so that object must still exist then. start_order_error and speed_notice
 * only build text; showing it is left to the caller.
 */
#include "watch_options.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "usage/usage.h"

namespace bramblix {

namespace {

// Where each part of the default show begins in the song. The sibling parts end at positions
// of their own choosing, so theirs are approximate.
constexpr const char* kShowOrders =
    "Orders of the default show (for --from; ~: where a sibling part ends, approximate):\n"
    "   0  astrell until ~2, then the presents picture until 4\n"
    "   4  nimbro until ~6.5, quellan until ~9, then the munch picture until 11\n"
    "  11  orbika, the torus, until 13\n"
    "  13  vespin, caldur until ~23, then the end picture until 25\n";

}  // namespace

void add_watch_options(CLI::App& app, WatchOptions& options) {
  usage::add_whole_number(app, "--from", options.from, 0, 255,
                          "an order of the song, a whole number from 0 to 255",
                          "Start the song at order N (see the orders below)")
      ->type_name("N");
  usage::add_whole_number(app, "--separation", options.separation, 0, 100,
                          "a percentage, a whole number from 0 to 100",
                          "Stereo separation in percent: 0 mono, 100 as the song pans")
      ->type_name("PERCENT")
      ->default_str(std::to_string(kDefaultSeparation));
  app.add_flag("--quiet", options.quiet, "No progress line and no closing line on the terminal");
  app.set_version_flag("--version", std::string("bramblix ") + BRAMBLIX_VERSION);
  app.footer(kShowOrders);
}

// The caller must already know that the order is refused. With a length of 25, order 30 gets "has
// orders 0 to 24", while 20 lies within the song and gets "never plays order 20".
std::string start_order_error(int order, const std::string& song, int length) {
  const std::string head = "--from " + std::to_string(order) + ": " + song;
  if (order >= length) return head + " has orders 0 to " + std::to_string(length - 1);
  return head + " never plays order " + std::to_string(order);
}

std::optional<std::string> speed_notice(double speed) {
  // An exact comparison: 1.0000001 still gets a notice, though %g rounds it to six digits and
  // prints 1.
  if (speed == 1.0) return std::nullopt;
  char text[160];
  std::snprintf(text, sizeof text,
                "--speed %g: the song follows the machine clock, so there is no sound", speed);
  return std::string(text);
}

}  // namespace bramblix
