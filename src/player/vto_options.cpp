/*
 * Turns the text of an options file into a VtoOptions, or into the first fault found and the
 * number of its line. parse_vto cuts the text into lines, trims each one and hands it to
 * apply_line, which writes into a single VtoOptions shared by the whole parse. A line that starts
 * with a known option prefix is read whole as that option; any other line is split into words that
 * name the song and the program. A repeated option replaces the earlier value, while a second song
 * is a fault.
 */
#include "player/vto_options.h"

#include "files/printable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace player {

namespace {

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // toupper is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char first.
    if (std::toupper(static_cast<unsigned char>(s[i])) !=
        std::toupper(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::optional<int> whole_number(std::string_view s) {
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The number must fill the whole text: "44100Hz", an empty value and one too big for int all
  // give nullopt. A minus sign is accepted, so callers check the range themselves.
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Empty lines are kept so that index + 1 stays the line number: "a\n\nb" gives "a", "" and "b".
// The views point into `text`, which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  while (true) {
    s = trim(s);
    if (s.empty()) return words;
    // npos is the largest size_t, so min picks the nearer blank, or npos when neither occurs and
    // the rest is the last word.
    const auto end = std::min(s.find(' '), s.find('\t'));
    words.push_back(s.substr(0, end));
    if (end == std::string_view::npos) return words;
    s.remove_prefix(end);
  }
}

// Applies one line; returns the fault, or an empty string when the line is sound.
// `song_line` is the line that named the song (0 while none has), `line_number` this one's.
std::string apply_line(std::string_view line, int line_number, VtoOptions& options,
                       int& song_line) {
  if (line.empty()) return {};
  if (starts_with_nocase(line, "/d:")) {
    const std::string device = upper(trim(line.substr(3)));
    if (device != "GUS" && device != "DMA-SB-STEREO" && device != "DMA-SB-MONO") {
      return "unknown sound device \"" + std::string(line) +
             "\" (expected /d:GUS, /d:DMA-SB-STEREO or /d:DMA-SB-MONO)";
    }
    options.device = device;
    return {};
  }
  if (starts_with_nocase(line, "/f:")) {
    const auto rate = whole_number(trim(line.substr(3)));
    if (!rate || *rate < kMinRate || *rate > kMaxRate) {
      return "mixing rate \"" + std::string(line) + "\" is not a whole number of Hz from " +
             std::to_string(kMinRate) + " to " + std::to_string(kMaxRate);
    }
    options.rate = *rate;
    return {};
  }
  if (starts_with_nocase(line, "/port:")) {
    options.port = std::string(trim(line.substr(6)));
    return {};
  }
  if (starts_with_nocase(line, "/irq:")) {
    options.irq = std::string(trim(line.substr(5)));
    return {};
  }
  if (starts_with_nocase(line, "/dma:")) {
    options.dma = std::string(trim(line.substr(5)));
    return {};
  }
  if (starts_with_nocase(line, "/v:")) {
    const auto volume = whole_number(trim(line.substr(3)));
    if (!volume || *volume < 0 || *volume > 255) {
      return "volume \"" + std::string(line) + "\" is not a whole number from 0 to 255";
    }
    options.volume = *volume;
    return {};
  }
  // Otherwise: the song file and the program after "/sh:".
  for (std::string_view word : split_words(line)) {
    // Option prefixes are matched only at the start of a line, so in "song.mod /v:64" the second
    // word is an unknown option. Words are never empty, which front() relies on.
    if (starts_with_nocase(word, "/sh:")) {
      if (word.size() == 4) return "\"/sh:\" names no program";
      options.program = std::string(word.substr(4));
    } else if (word.front() == '/') {
      return "unknown option \"" + std::string(word) + "\"";
    } else if (song_line != 0) {
      return "a second song file \"" + std::string(word) + "\" (line " + std::to_string(song_line) +
             " already names \"" + options.song + "\"; only one song is played)";
    } else {
      options.song = std::string(word);
      song_line = line_number;
    }
  }
  return {};
}

}  // namespace

VtoResult parse_vto(std::string_view text) {
  VtoOptions options;
  options.program.clear();  // only what the file names
  int song_line = 0;
  const auto lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string fault = apply_line(trim(lines[i]), static_cast<int>(i + 1), options, song_line);
    if (!fault.empty()) return {std::nullopt, static_cast<int>(i + 1), files::printable(fault)};
  }
  // Lines count from 1, so 0 can mean both "no song yet" and a fault that belongs to no single
  // line.
  if (song_line == 0) return {std::nullopt, 0, "no song file is named"};
  return {options, 0, {}};
}

}  // namespace player
