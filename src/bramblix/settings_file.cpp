// Reading the settings file, a line at a time through inih.
#include <ini.h>

#include <algorithm>

#include "files/printable.h"
#include "files/read_file.h"
#include "settings.h"

namespace bramblix {

namespace {

// A settings file is a few lines; more than this is not one.
constexpr std::size_t kMaxSettingsBytes = std::size_t{64} << 10;
// inih's longest line in Debian's build; a longer one would be cut into pieces.
constexpr std::size_t kMaxLine = 199;

// The settings by name, for the lines that name a wrong one.
std::string names_list() {
  std::string text;
  for (const std::string& name : setting_names()) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// What inih hands over for one line of the file.
struct LineContext {
  Settings* settings;
  std::string where;  // "FILE:LINE"
  std::vector<std::string>* complaints;
  bool handled = false;
};

int on_setting(void* user, const char* section, const char* name, const char* value) {
  auto& line = *static_cast<LineContext*>(user);
  line.handled = true;
  (void)section;  // one line at a time: never inside a section
  const std::string key = name;
  if (std::find(setting_names().begin(), setting_names().end(), key) == setting_names().end()) {
    line.complaints->push_back(line.where + ": no setting \"" + files::printable(key) +
                               "\" (the settings are " + names_list() + ")");
  } else if (auto takes = apply_setting(*line.settings, key, value, line.where)) {
    line.complaints->push_back(line.where + ": " + key + " takes " + *takes + ", not \"" +
                               files::printable(value) + "\"; using its default");
  }
  return 1;
}

}  // namespace

Settings read_settings(const std::string& path, std::vector<std::string>& complaints) {
  Settings settings;
  if (path.empty()) return settings;
  std::string why;
  const auto text = files::read_regular_file(path, kMaxSettingsBytes, why);
  if (!text) {
    // No file is the usual case: every setting at its default, nothing to say.
    if (why.find("No such file") == std::string::npos) {
      complaints.push_back(files::printable(path) + ": cannot read it (" + why +
                           "); using the defaults");
    }
    return settings;
  }
  // Each line on its own, so that every line that is wrong is named, not only the first, and
  // a wrong line costs only its own setting.
  std::size_t start = 0;
  for (int number = 1; start < text->size(); ++number) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LineContext context{&settings, files::printable(path) + ":" + std::to_string(number),
                        &complaints};
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '[') {
      complaints.push_back(context.where +
                           ": this file has no sections; write each setting as "
                           "name = value (the settings are " +
                           names_list() + ")");
      continue;
    }
    if (line.size() > kMaxLine) {
      complaints.push_back(context.where + ": longer than " + std::to_string(kMaxLine) +
                           " characters; a setting is name = value");
      continue;
    }
    if (line.find('\0') != std::string::npos ||
        ini_parse_string(line.c_str(), on_setting, &context) != 0) {
      complaints.push_back(context.where +
                           ": not a setting; write name = value (the settings are " + names_list() +
                           ")");
    }
  }
  return settings;
}

}  // namespace bramblix
