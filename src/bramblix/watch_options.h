// The options for watching the show: where the song starts, its stereo separation, and how much
// the player says on the terminal.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace bramblix {

// Our default song pans its four channels hard left and right, tiring on headphones.
inline constexpr int kDefaultSeparation = 60;
// How long the music fades out after the show's program has ended.
inline constexpr double kEndFadeSeconds = 2.0;

// Where each part of the default show begins in the song (the orders --help lists for --from),
// for the window's part keys.
struct PartStart {
  int order;
  const char* program;
};
inline constexpr std::array<PartStart, 4> kPartStarts{
    {{0, "astrell"}, {4, "nimbro"}, {11, "orbika"}, {13, "vespin"}}};

struct WatchOptions {
  int from = 0;                         // the order the song starts at
  int separation = kDefaultSeparation;  // stereo separation, percent
  bool quiet = false;                   // no progress line, no closing line
};

// Adds --from, --separation, --quiet and --version, and to --help the orders of the default show.
void add_watch_options(CLI::App& app, WatchOptions& options);

// The line that refuses --from `order` for the song named `song`, of `length` orders, which
// has no such order or, played through, never reaches it.
std::string start_order_error(int order, const std::string& song, int length);

// With a sound card and a machine clock faster or slower than the wall clock, the song follows
// the machine clock without sound: the line that says so, or nothing at speed 1.
std::optional<std::string> speed_notice(double speed);

}  // namespace bramblix
