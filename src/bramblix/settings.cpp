/*
 * Checks and stores settings given as text, and spells them back. One table holds each setting's
 * name, the words for what it takes, and the functions that apply and reset it; apply_setting and
 * setting_names both work from it. setting_text has its own chain of names, so a new setting needs
 * a row in the table and a branch there.
 */
#include "settings.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "files/printable.h"
#include "pc/machine.h"

namespace bramblix {

namespace {

std::optional<bool> parse_yes_no(const std::string& value) {
  std::string lower = value;
  // The unsigned char parameter matters: std::tolower is undefined for negative char values other
  // than EOF. Spaces are not trimmed, so "yes " is refused.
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
  // The whole text has to be the number, so "80%" fails on what is left over, "-5" and "101" on
  // the range, and an empty or overflowing value on the error code.
  if (error != std::errc{} || rest != end || n < 0 || n > 100) return std::nullopt;
  return n;
}

// apply returns false for a value it refuses. takes is worded to follow "takes" in a complaint.
// Both functions are plain pointers, so the lambdas in the table cannot capture anything.
struct Rule {
  const char* name;
  const char* takes;
  bool (*apply)(Settings&, const std::string&);
  void (*reset)(Settings&, const Settings& defaults);
};

// The order of the rows is the order setting_names gives.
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
       // "~name/shots" and "shots" are both refused, and so is an empty value, although empty is
       // the default. The path is stored as written, with "~" still in it.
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

}  // namespace

const std::vector<std::string>& setting_names() {
  // Built once and returned by reference, so iterators from separate calls belong to the same
  // vector.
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
  // Trying the value on a copy keeps a refused one from leaving half a change behind. After volume
  // = 80, a volume = 150 puts the volume back to none, forgets its source and returns the text of
  // what it takes; nullopt means success.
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
