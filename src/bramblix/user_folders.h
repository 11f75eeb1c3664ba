// Where bramblix keeps a user's things, the XDG way: settings under $XDG_CONFIG_HOME/bramblix,
// the user's own show files under $XDG_DATA_HOME/bramblix/show, screenshots under
// $XDG_PICTURES_DIR/bramblix; and where the installed show is, when this bramblix is the
// installed one rather than the one in a build's show folder.
#pragma once

#include <optional>
#include <string>

namespace bramblix {

// The environment's XDG folders as the base directory rules give them: a variable that is unset,
// empty or not an absolute path stands for its default under $HOME.
struct UserFolders {
  std::string home;         // $HOME (empty when unset: then no folder below is known)
  std::string config;       // $XDG_CONFIG_HOME/bramblix
  std::string user_show;    // $XDG_DATA_HOME/bramblix/show
  std::string screenshots;  // $XDG_PICTURES_DIR/bramblix, else ~/Pictures/bramblix
  std::string config_file() const { return config.empty() ? "" : config + "/bramblix.conf"; }
};
UserFolders user_folders();

// Where an installed bramblix lives below its prefix (PREFIX/lib/bramblix/show, beside the
// programs of the show); a bramblix elsewhere (a build's show folder) is not the installed one.
inline constexpr const char* kInstalledShowSuffix = "/lib/bramblix/show";
// The folder of the installed show when this process's executable is the installed bramblix.
std::optional<std::string> installed_show_folder();

// "~/x" to "$HOME/x"; anything else as it is.
std::string expand_home(const std::string& path, const std::string& home);
// `path` made absolute against the current directory (when it is not already), so that it still
// means the same after the show moves into its folder.
std::string absolute_path(const std::string& path);

}  // namespace bramblix
