// The options of everyday use: another song, the settings the config file also holds (volume,
// screenshots, the overlay at the start), and --print-config; and how the settings file and the
// command line come together, the command line winning.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings.h"
#include "user_folders.h"

namespace CLI {
class App;
}

namespace bramblix {

struct CommandLine;

struct DesktopOptions {
  std::string song;  // --song FILE: a path, instead of the song BRAMBLIX.VTO names
  std::optional<int> volume;
  std::string screenshots;
  bool overlay = false;
  bool print_config = false;
};

// Adds --song, --volume, --screenshots, --overlay and --print-config.
void add_desktop_options(CLI::App& app, DesktopOptions& options);

// The settings in force: the file's, each replaced by its option when the command line gave it.
Settings merge_settings(const CLI::App& app, const CommandLine& line, Settings from_file);

// The settings file's settings (its wrong lines said, one each) under the command line's, put
// into `line` (use_settings); paths given relative to where bramblix started are made whole
// when the show is to run elsewhere (the installed show).
Settings read_and_merge_settings(const CLI::App& app, CommandLine& line,
                                 const UserFolders& folders);

// Puts the settings into what the show reads: the window, the overlay and the screenshot folder
// into the machine's options, the separation into the watch options. `screenshots_default` is the
// folder when no setting names one (empty: captures/ in the show folder, as a build's show has it).
void use_settings(const Settings& settings, const std::string& screenshots_default,
                  const std::string& home, CommandLine& line);

// What --print-config writes: each setting, its value and where it came from, then the folders.
struct ConfigReport {
  const Settings* settings;
  int default_volume;          // the options file's /v:
  std::string config_file;     // where the settings are read from
  std::string screenshots;     // the folder in force; empty: captures/ in the show folder
  std::string show_folder;     // where the show runs
  std::string installed_show;  // behind it, when installed
};
std::string config_report(const ConfigReport& report);

}  // namespace bramblix
