/*
 * Chooses the folder the show runs in and makes it the current directory. An empty `installed` in
 * the result marks a build's show folder, for which nothing is made or entered; otherwise the
 * user's folder is tried first and the installed one is the fallback.
 */
#include "show_place.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "error_line.h"
#include "pc/dos.h"

namespace bramblix {

namespace {

std::string current_folder() {
  std::error_code error;
  const auto here = std::filesystem::current_path(error);
  return error ? "." : here.string();
}

}  // namespace

ShowPlace show_place_for(const UserFolders& folders) {
  const auto installed = installed_show_folder();
  if (!installed) return {current_folder(), ""};
  return {folders.user_show.empty() ? *installed : folders.user_show, *installed};
}

ShowPlace enter_show_place(const UserFolders& folders) {
  ShowPlace place = show_place_for(folders);
  if (place.installed.empty()) return place;
  std::error_code error;
  if (place.folder != place.installed) {
    std::filesystem::create_directories(place.folder, error);
    // create_directories reports through `error`, chdir through errno, so the message takes
    // whichever step failed.
    if (error || chdir(place.folder.c_str()) != 0) {
      error_line("cannot use your show folder " + place.folder + " (" +
                 (error ? error.message() : std::string(std::strerror(errno))) +
                 "); playing the installed show as it is");
      place.folder = place.installed;
    }
  }
  // Equal folders mean the fallback above or no user folder at all; the installed show is then
  // entered directly, with nothing appended behind it.
  if (place.folder == place.installed) {
    if (chdir(place.installed.c_str()) != 0) {
      error_line("cannot enter the installed show " + place.installed + ": " +
                 std::strerror(errno));
    }
    return place;
  }
  pc::dos::set_appended_folder(place.installed);
  return place;
}

}  // namespace bramblix
