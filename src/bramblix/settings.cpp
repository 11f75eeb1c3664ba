#include "settings.h"

#include <ini.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "files/printable.h"
#include "files/read_file.h"
#include "pc/machine.h"

namespace bramblix {

namespace {

// A settings file is a few lines; more than this is not one.
constexpr std::size_t kMaxSettingsBytes = std::size_t{64} << 10;
// inih's longest line in Debian's build; a longer one would be cut into pieces.
constexpr std::size_t kMaxLine = 199;

std::optional<bool> parse_yes_no(const std::string& value) {
  std::string lower = value;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "yes" || lower == "true" || lower == "on" || lower == "1") return true;
  if (lower == "no" || lower == "false" || lower == "off" || lower == "0") return false;
  return std::nullopt;
}

std::optional<int> parse_percent(const std::string& value) {
  int n = -1;
  const char* end = value.data() + value.size();
  const auto [rest, error] = std::from_chars(value.data(), end, n);
  if (error != std::errc{} || rest != end || n < 0 || n > 100) return std::nullopt;
  return n;
}

struct Rule {
  const char* name;
  const char* takes;
  bool (*apply)(Settings&, const std::string&);
  void (*reset)(Settings&, const Settings& defaults);
};

const Rule kRules[] = {
    {"window", "a size WIDTHxHEIGHT from 320x200 to 16384x16384, such as 1280x960",
     [](Settings& s, const std::string& v) {
       return pc::parse_window_size(v, s.window_width, s.window_height).empty();
     },
     [](Settings& s, const Settings& d) {
       s.window_width = d.window_width;
       s.window_height = d.window_height;
     }},
    {"fullscreen", "yes or no",
     [](Settings& s, const std::string& v) {
       const auto on = parse_yes_no(v);
       if (on) s.fullscreen = *on;
       return on.has_value();
     },
     [](Settings& s, const Settings& d) { s.fullscreen = d.fullscreen; }},
    {"volume", "a whole number of percent from 0 to 100",
     [](Settings& s, const std::string& v) {
       const auto n = parse_percent(v);
       if (n) s.volume = *n;
       return n.has_value();
     },
     [](Settings& s, const Settings& d) { s.volume = d.volume; }},
    {"separation", "a whole number of percent from 0 (mono) to 100",
     [](Settings& s, const std::string& v) {
       const auto n = parse_percent(v);
       if (n) s.separation = *n;
       return n.has_value();
     },
     [](Settings& s, const Settings& d) { s.separation = d.separation; }},
    {"screenshots", "a folder: an absolute path, or one starting with ~/",
     [](Settings& s, const std::string& v) {
       if (v.empty() || !(v[0] == '/' || v == "~" || v.starts_with("~/"))) return false;
       s.screenshots = v;
       return true;
     },
     [](Settings& s, const Settings& d) { s.screenshots = d.screenshots; }},
    {"overlay", "yes or no",
     [](Settings& s, const std::string& v) {
       const auto on = parse_yes_no(v);
       if (on) s.overlay = *on;
       return on.has_value();
     },
     [](Settings& s, const Settings& d) { s.overlay = d.overlay; }},
};

const Rule* rule_for(const std::string& name) {
  for (const Rule& rule : kRules) {
    if (name == rule.name) return &rule;
  }
  return nullptr;
}

std::string names_list() {
  std::string text;
  for (const Rule& rule : kRules) text += std::string(text.empty() ? "" : ", ") + rule.name;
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
  if (const Rule* rule = rule_for(key); rule == nullptr) {
    line.complaints->push_back(line.where + ": no setting \"" + files::printable(key) +
                               "\" (the settings are " + names_list() + ")");
  } else if (auto takes = apply_setting(*line.settings, key, value, line.where)) {
    line.complaints->push_back(line.where + ": " + key + " takes " + *takes + ", not \"" +
                               files::printable(value) + "\"; using its default");
  }
  return 1;
}

}  // namespace

const std::vector<std::string>& setting_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Rule& rule : kRules) list.emplace_back(rule.name);
    return list;
  }();
  return names;
}

std::optional<std::string> apply_setting(Settings& settings, const std::string& name,
                                         const std::string& value, const std::string& source) {
  const Rule* rule = rule_for(name);
  if (rule == nullptr) return std::string("nothing");
  Settings tried = settings;
  if (!rule->apply(tried, value)) {
    // A wrong value leaves the setting at its default, whatever a line before it said.
    rule->reset(settings, Settings{});
    settings.sources.erase(name);
    return std::string(rule->takes);
  }
  settings = std::move(tried);
  settings.sources[name] = source;
  return std::nullopt;
}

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

std::string setting_text(const Settings& settings, const std::string& name, int default_volume) {
  if (name == "window") {
    return std::to_string(settings.window_width) + "x" + std::to_string(settings.window_height);
  }
  if (name == "fullscreen") return settings.fullscreen ? "yes" : "no";
  if (name == "volume") return std::to_string(settings.volume.value_or(default_volume));
  if (name == "separation") return std::to_string(settings.separation);
  if (name == "screenshots") return settings.screenshots;
  if (name == "overlay") return settings.overlay ? "yes" : "no";
  return "";
}

}  // namespace bramblix
