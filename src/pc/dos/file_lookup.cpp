// The DOS file lookup: a plain name matched case-insensitively in the current directory.
#include <dirent.h>
#include <sys/stat.h>

#include <strings.h>
#include <cerrno>

#include "pc/dos.h"

namespace pc::dos {

std::optional<std::string> find_file(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  struct stat st {};
  if (lstat(name.c_str(), &st) == 0) return name;
  DIR* dir = opendir(".");
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::FILE* open_file(const std::string& name, const char* mode) {
  const auto found = find_file(name);
  if (!found) {
    if (mode[0] == 'r' || name.empty() || name.find('/') != std::string::npos) {
      errno = ENOENT;
      return nullptr;
    }
    return std::fopen(name.c_str(), mode);
  }
  return std::fopen(found->c_str(), mode);
}

}  // namespace pc::dos
