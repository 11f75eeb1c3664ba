// The settings that stay between runs: bramblix.conf in the user's config folder, one setting a
// line (INI, read by inih), each overridden by its command-line option.
//
//   window = 1280x960        the window's size at the start
//   fullscreen = no          start in full screen
//   volume = 80              master volume, percent (else BRAMBLIX.VTO's /v:)
//   separation = 60          stereo separation, percent
//   screenshots = ~/Pictures/bramblix   where F12 writes its pair
//   overlay = no             the sync overlay shown at the start
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "watch_options.h"

namespace bramblix {

struct Settings {
  int window_width = 1280;
  int window_height = 960;
  bool fullscreen = false;
  std::optional<int> volume;  // none: the options file's /v:
  int separation = kDefaultSeparation;
  std::string screenshots;  // empty: the default folder
  bool overlay = false;
  // Where each setting's value came from, by name: "bramblix.conf:3", "--volume"; a setting not
  // named here has its default.
  std::map<std::string, std::string> sources;
};

// The names of the settings, in the order --print-config lists them.
const std::vector<std::string>& setting_names();

// Reads the settings file at `path` (none there: the defaults, silently). A line that is not a
// setting, names none, or gives a value the setting does not take leaves that setting at its
// default and adds one line to `complaints` naming the file, the line and what it takes.
Settings read_settings(const std::string& path, std::vector<std::string>& complaints);

// Applies one setting's value as given in text (the file's form: "yes", "1280x960"), noting
// `source`. Returns what the setting takes when the value is not one of them, or nothing.
std::optional<std::string> apply_setting(Settings& settings, const std::string& name,
                                         const std::string& value, const std::string& source);

// The value of a setting as the file would spell it ("1280x960", "yes"); for volume without a
// value, `default_volume`.
std::string setting_text(const Settings& settings, const std::string& name, int default_volume);

}  // namespace bramblix
