/*
 * Builds the user's folders from HOME and the XDG variables, finds the installed show through the
 * running executable's link, and rewrites paths. An empty string stands for an unknown folder and
 * is passed on without a suffix. Nothing is kept between calls, so a later change of environment
 * or current directory shows in the next result.
 */
#include "user_folders.h"

#include <cstdlib>
#include <filesystem>

namespace bramblix {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::string xdg(const char* variable, const std::string& fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return fallback;
}

}  // namespace

UserFolders user_folders() {
  UserFolders folders;
  const char* home = std::getenv("HOME");
  folders.home = home != nullptr && home[0] == '/' ? home : "";
  const std::string base = folders.home;
  auto under = [&](const char* variable, const std::string& fallback) {
    // With no home the fallback is empty too, so the result stays empty instead of becoming a
    // folder under the root such as /.config/bramblix.
    const std::string dir = xdg(variable, base.empty() ? "" : base + fallback);
    return dir.empty() ? dir : dir + "/bramblix";
  };
  folders.config = under("XDG_CONFIG_HOME", "/.config");
  const std::string data = under("XDG_DATA_HOME", "/.local/share");
  folders.user_show = data.empty() ? data : data + "/show";
  folders.screenshots = under("XDG_PICTURES_DIR", "/Pictures");
  return folders;
}

std::optional<std::string> installed_show_folder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const std::string folder = self.parent_path().string();
  if (!folder.ends_with(kInstalledShowSuffix)) return std::nullopt;
  return folder;
}

std::string expand_home(const std::string& path, const std::string& home) {
  if (path == "~") return home;
  // Without a home the path stays as it is, since ~/x would otherwise turn into /x.
  if (path.starts_with("~/") && !home.empty()) return home + path.substr(1);
  return path;
}

std::string absolute_path(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace bramblix
