#include "tracks.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace song {
namespace {

constexpr std::array<std::uint16_t, 36> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
};

void PutNote(Pattern& p, int row, int channel, Instrument sample, int note, int volume) {
  Cell& c = p.rows.at(row).at(channel);
  c.sample = sample;
  c.period = PeriodOf(note);
  c.effect = kSetVolume;
  c.param = static_cast<std::uint8_t>(volume);
}

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

int ChordTone(const Chord& chord, int tone) {
  const int steps[] = {0, chord.minor ? 3 : 4, 7};
  return steps[tone % 3] + 12 * (tone / 3);
}

}  // namespace

std::uint16_t PeriodOf(int note) {
  if (note < 0 || note >= static_cast<int>(kPeriods.size())) {
    throw std::out_of_range("note outside C-1..B-3: " + std::to_string(note));
  }
  return kPeriods[note];
}

int ParseNote(std::string_view name) {
  static constexpr std::string_view kNames = "C-C#D-D#E-F-F#G-G#A-A#B-";
  if (name.size() == 3 && name[2] >= '1' && name[2] <= '3') {
    for (int i = 0; i < 12; ++i) {
      if (kNames.substr(2 * i, 2) == name.substr(0, 2)) return 12 * (name[2] - '1') + i;
    }
  }
  throw std::invalid_argument("not a note name: " + std::string(name));
}

void PadTrack(Pattern& p, int channel, const Progression& chords, int volume) {
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[bar];
    if (bar > 0 && c.root == chords[bar - 1].root && c.minor == chords[bar - 1].minor) continue;
    // Roots F..B in octave 2, C..E in octave 3: the voicing stays within one sixth.
    const int note = c.root >= 5 ? 12 + c.root : 24 + c.root;
    PutNote(p, 16 * bar, channel, c.minor ? kPadMinor : kPadMajor, note, volume);
  }
}

void ArpTrack(Pattern& p, int channel, const Progression& chords, std::string_view shape,
              int volume) {
  if (shape.empty() || 16 % shape.size() != 0) throw std::invalid_argument("arpeggio shape");
  const int step = 16 / static_cast<int>(shape.size());
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[bar];
    const int base = c.root < 5 ? 12 + c.root : c.root;  // F-1..E-2, sounding F3..E4
    for (std::size_t i = 0; i < shape.size(); ++i) {
      if (shape[i] == '.') continue;
      const int note = base + ChordTone(c, shape[i] - '0');
      PutNote(p, 16 * bar + step * static_cast<int>(i), channel, kPluck, note, volume);
    }
  }
}

void BassTrack(Pattern& p, int channel, const Progression& chords, std::string_view rhythm,
               int volume) {
  if (rhythm.size() != 16) throw std::invalid_argument("bass rhythm needs 16 rows");
  for (int bar = 0; bar < 4; ++bar) {
    const int root = 12 + chords[bar].root;  // sounds C2..B2
    for (int row = 0; row < 16; ++row) {
      const char r = rhythm[row];
      if (r == '.') continue;
      const int note = r == 'o' ? root + 12 : r == '5' ? root + 7 : root;
      PutNote(p, 16 * bar + row, channel, kBass, note, volume);
    }
  }
}

void DrumTrack(Pattern& p, int channel, std::string_view rows) {
  int row = 0;
  for (char d : rows) {
    if (d == ' ') continue;
    if (row >= kRows) throw std::invalid_argument("drum line longer than 64 rows");
    const int c3 = 24;
    switch (d) {
      case 'K':
        PutNote(p, row, channel, kKick, c3, 64);
        break;
      case 'k':
        PutNote(p, row, channel, kKick, c3, 36);
        break;
      case 'S':
        PutNote(p, row, channel, kSnare, c3, 54);
        break;
      case 's':
        PutNote(p, row, channel, kSnare, c3, 26);
        break;
      case 'H':
        PutNote(p, row, channel, kClosedHat, c3, 34);
        break;
      case 'h':
        PutNote(p, row, channel, kClosedHat, c3, 20);
        break;
      case 'O':
        PutNote(p, row, channel, kOpenHat, c3, 26);
        break;
      case 'C':
        PutNote(p, row, channel, kCrash, c3, 58);
        break;
      case '.':
        break;
      default:
        throw std::invalid_argument(std::string("unknown drum letter ") + d);
    }
    ++row;
  }
  if (row != kRows) throw std::invalid_argument("drum line shorter than 64 rows");
}

void MelodyTrack(Pattern& p, int channel, Instrument sample, std::string_view tokens, int volume) {
  const std::vector<std::string_view> parts = Split(tokens);
  if (parts.empty() || kRows % parts.size() != 0) throw std::invalid_argument("melody length");
  const int step = kRows / static_cast<int>(parts.size());
  int sounding = -1;  // row where the current note began, -1 when silent
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const int row = step * static_cast<int>(i);
    if (parts[i] == ".") {
      SetEffect(p, row, channel, kSetVolume, 0);
      sounding = -1;
    } else if (parts[i] == "-") {
      if (sounding < 0) continue;
      for (int r = row; r < row + step; ++r) {
        if (r - sounding >= 4) SetEffect(p, r, channel, kVibrato, 0x34);
      }
    } else {
      PutNote(p, row, channel, sample, ParseNote(parts[i]), volume);
      sounding = row;
    }
  }
}

void SetEffect(Pattern& p, int row, int channel, Effect effect, std::uint8_t param) {
  Cell& c = p.rows.at(row).at(channel);
  c.effect = effect;
  c.param = param;
}

}  // namespace song
