// The DOS file lookup: a plain name matched case-insensitively in the current directory, then in
// the appended folder, if the machine has one.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <cstring>

#include "files/read_file.h"
#include "pc/dos.h"

namespace pc::dos {

namespace {

std::string& appended() {
  static std::string folder;
  return folder;
}

// The entry of `folder` ("." or one ending in '/') that matches `name`, as `folder`-relative path.
std::optional<std::string> find_in(const std::string& folder, const std::string& name) {
  const std::string prefix = folder == "." ? "" : folder;
  struct stat st {};
  if (lstat((prefix + name).c_str(), &st) == 0) return prefix + name;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = prefix + e->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

bool plain_name(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos;
}

}  // namespace

void set_appended_folder(const std::string& folder) {
  appended() = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
}

const std::string& appended_folder() {
  return appended();
}

std::optional<std::string> find_file(const std::string& name) {
  if (!plain_name(name)) return std::nullopt;
  if (auto here = find_in(".", name)) return here;
  if (appended().empty()) return std::nullopt;
  return find_in(appended(), name);
}

std::FILE* open_file(const std::string& name, const char* mode) {
  // What a program writes stays in its own directory, never in the appended folder.
  const bool reading = mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
  const auto found = reading            ? find_file(name)
                     : plain_name(name) ? find_in(".", name)
                                        : std::nullopt;
  if (!found) {
    if (mode[0] == 'r' || name.empty() || name.find('/') != std::string::npos) {
      errno = ENOENT;
      return nullptr;
    }
    return std::fopen(name.c_str(), mode);
  }
  // What is there must be a regular file, opened without waiting on a FIFO's writer.
  if (mode[0] != 'r') {
    struct stat st {};
    if (stat(found->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      errno = ENOENT;
      return nullptr;
    }
    return std::fopen(found->c_str(), mode);
  }
  std::string why;
  const int fd = files::open_regular_file(*found, reading ? O_RDONLY : O_RDWR, why);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return file;
}

}  // namespace pc::dos
