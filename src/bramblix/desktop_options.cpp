/*
 * Brings the settings file and the command line together in one round trip. After the parse,
 * read_and_merge_settings reads the file, merge_settings lays the given options over it and notes
 * where each came from, and use_settings writes the outcome back into the CommandLine.
 * config_report later prints those notes, so both sides must use the same setting names as keys.
 */
#include "desktop_options.h"

#include <CLI/CLI.hpp>

#include "command_line.h"
#include "error_line.h"

namespace bramblix {

void add_desktop_options(CLI::App& app, DesktopOptions& options) {
  app.add_option("--song", options.song,
                 "Play FILE (a ProTracker module) instead of the song BRAMBLIX.VTO names")
      ->type_name("FILE");
  app.add_option("--volume", options.volume, "Master volume at the start, percent (else /v:)")
      ->type_name("PERCENT")
      ->check(CLI::Range(0, 100));
  app.add_option("--screenshots", options.screenshots, "Where F12 writes its screenshot pair")
      ->type_name("DIR");
  app.add_flag("--overlay", options.overlay, "Show the sync overlay (F1) from the start");
  app.add_flag("--print-config", options.print_config,
               "Print the settings in force, where each came from, and the folders; then exit");
  // Looked up while the options are being added, so the help text shows this user's real paths.
  const UserFolders folders = user_folders();
  const auto shown = [](const std::string& path) { return path.empty() ? "(no $HOME)" : path; };
  app.footer(
      app.get_footer() + "\nFolders:\n  settings       " + shown(folders.config_file()) +
      " ($XDG_CONFIG_HOME/bramblix/bramblix.conf; --print-config lists them)\n"
      "  your show      " +
      shown(folders.user_show) +
      " ($XDG_DATA_HOME/bramblix/show): the installed show plays from here; your own\n"
      "                 pictures, song and programs there replace the installed ones, file "
      "by file\n"
      "  screenshots    " +
      shown(folders.screenshots) +
      " ($XDG_PICTURES_DIR/bramblix) for the installed show,\n"
      "                 captures/ in a build's show folder, unless the settings say where\n");
}

Settings merge_settings(const CLI::App& app, const CommandLine& line, Settings settings) {
  // Tells whether the option was typed and, if so, records it as the source. The key is the option
  // without its two dashes: "--volume" is stored under "volume", the name config_report looks up.
  const auto given = [&](const char* option) {
    if (app.count(option) == 0) return false;
    settings.sources[std::string(option).substr(2)] = option;
    return true;
  };
  if (given("--window")) {
    settings.window_width = line.machine.window_width;
    settings.window_height = line.machine.window_height;
  }
  // The flags count only when given; --fullscreen=false turns a setting off.
  if (app.count("--fullscreen") > 0) {
    settings.fullscreen = line.machine.full_screen;
    settings.sources["fullscreen"] = "--fullscreen";
  }
  if (given("--volume")) settings.volume = line.desktop.volume;
  if (given("--separation")) settings.separation = line.watch.separation;
  if (given("--screenshots")) settings.screenshots = line.desktop.screenshots;
  if (given("--overlay")) settings.overlay = line.desktop.overlay;
  return settings;
}

// Overwrites the fields in `line` whether or not their options were given, so merge_settings must
// have taken the typed values first. Only a folder from the settings goes through expand_home; the
// default is used as it comes. The volume is not copied here and reaches the caller through the
// returned Settings.
void use_settings(const Settings& settings, const std::string& screenshots_default,
                  const std::string& home, CommandLine& line) {
  line.machine.window_width = settings.window_width;
  line.machine.window_height = settings.window_height;
  line.machine.full_screen = settings.fullscreen;
  line.machine.sync_overlay = settings.overlay;
  line.watch.separation = settings.separation;
  const std::string folder =
      settings.screenshots.empty() ? screenshots_default : expand_home(settings.screenshots, home);
  line.machine.screenshot_dir = absolute_path(folder);
}

Settings read_and_merge_settings(const CLI::App& app, CommandLine& line,
                                 const UserFolders& folders) {
  std::vector<std::string> complaints;
  // The merge reads the typed values out of `line` before use_settings below replaces them.
  Settings settings = merge_settings(app, line, read_settings(folders.config_file(), complaints));
  for (const std::string& complaint : complaints) error_line(complaint);
  const bool installed = installed_show_folder().has_value();
  use_settings(settings, installed ? folders.screenshots : "", folders.home, line);
  if (installed) {
    // The song, record file and capture folder are not part of Settings, so use_settings leaves
    // them alone and they are made absolute here.
    line.desktop.song = absolute_path(line.desktop.song);
    line.record.file = absolute_path(line.record.file);
    line.machine.capture_dir = absolute_path(line.machine.capture_dir);
  }
  return settings;
}

std::string config_report(const ConfigReport& r) {
  std::string text = "settings (" + r.config_file + "; the command line wins):\n";
  for (const std::string& name : setting_names()) {
    std::string value = setting_text(*r.settings, name, r.default_volume);
    std::string source = "default";
    // A setting missing from `sources` was given by neither the file nor an option. The volume
    // then has its own wording, since its default comes from the options file.
    if (const auto found = r.settings->sources.find(name); found != r.settings->sources.end()) {
      source = found->second;
    } else if (name == "volume") {
      source = "default: /v: of BRAMBLIX.VTO";
    }
    if (name == "screenshots") {
      // Shows the folder in force instead of the setting's own text, while the source found above
      // stays.
      value = r.screenshots.empty() ? "captures/ in the show folder" : r.screenshots;
    }
    std::string line = "  " + name + " = " + value;
    // Pads short lines so the sources line up: a line of 13 characters gets 27 spaces, then the
    // two before the source. A longer line is not cut; its source just starts further right.
    if (line.size() < 40) line.resize(40, ' ');
    text += line + "  " + source + "\n";
  }
  text += "show folder: " + r.show_folder + "\n";
  if (!r.installed_show.empty()) {
    text += "installed show behind it (read-only): " + r.installed_show + "\n";
  }
  return text;
}

}  // namespace bramblix
