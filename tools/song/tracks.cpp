/*
 * Writes notes and effects into the cells of a 64-row pattern from chords, rhythm strings and note
 * names. Notes travel as semitone numbers counted from C-1 = 0 and become Amiga periods only when
 * a cell is filled; a number outside the three octaves throws. The chord-driven tracks split the
 * pattern into four bars of 16 rows. A cell has room for one effect and a later effect replaces
 * it, so the order of calls matters.
 */
#include "tracks.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace song {
namespace {

// A period is a clock divider, so it falls as the pitch rises and about halves with each octave: C
// is 856, 428, 214.
constexpr std::array<std::uint16_t, 36> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
};

// A note at full volume needs no volume effect: the sample number sets the sample's own
// volume, 64. That leaves the cell's effect free, for a speed change say.
void PutNote(Pattern& p, int row, int channel, Instrument sample, int note, int volume) {
  Cell& c = p.rows.at(row).at(channel);
  c.sample = sample;
  c.period = PeriodOf(note);
  if (volume < 64) {
    c.effect = kSetVolume;
    c.param = static_cast<std::uint8_t>(volume);
  }
}

// The parts are views into `text`, which must outlive them.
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

// Tones climb the triad and gain an octave every three: tone 4 of a minor chord is 3 + 12 = 15
// semitones.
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
      // F#2 gives 12 * 1 + 6 = 18.
      if (kNames.substr(2 * i, 2) == name.substr(0, 2)) return 12 * (name[2] - '1') + i;
    }
  }
  throw std::invalid_argument("not a note name: " + std::string(name));
}

Progression Transposed(const Progression& chords, int semitones) {
  Progression out = chords;
  // In C++ % keeps the sign, hence the second round: root 2 moved by -5 gives -3, then 9.
  for (Chord& c : out) c.root = ((c.root + semitones) % 12 + 12) % 12;
  return out;
}

void PadTrack(Pattern& p, int channel, const Progression& chords, int volume, int first_row) {
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[bar];
    // With first_row 20, bar 0 is skipped and bar 1 starts late, on row 20.
    const int row = std::max(16 * bar, first_row);
    if (row >= 16 * (bar + 1)) continue;
    // A repeated chord is not struck again, as the looped pad rings on. The first bar to sound is
    // struck in any case, since this track has nothing ringing yet.
    const bool held = bar > 0 && 16 * bar > first_row && c.root == chords[bar - 1].root &&
                      c.minor == chords[bar - 1].minor;
    if (held) continue;
    // Roots F..B in octave 2, C..E in octave 3: the voicing stays within one sixth.
    const int note = c.root >= 5 ? 12 + c.root : 24 + c.root;
    PutNote(p, row, channel, c.minor ? kPadMinor : kPadMajor, note, volume);
  }
}

void ArpTrack(Pattern& p, int channel, const Progression& chords, std::string_view shape,
              int volume, int first_row) {
  if (shape.empty() || 16 % shape.size() != 0) throw std::invalid_argument("arpeggio shape");
  const int step = 16 / static_cast<int>(shape.size());
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[bar];
    const int base = c.root < 5 ? 12 + c.root : c.root;  // F-1..E-2, sounding F3..E4
    for (std::size_t i = 0; i < shape.size(); ++i) {
      const int row = 16 * bar + step * static_cast<int>(i);
      if (shape[i] == '.' || row < first_row) continue;
      // On an E chord the base is 16, so tone 5 reaches 16 + 19 = 35, the top note B-3; tone 6
      // would throw.
      PutNote(p, row, channel, kPluck, base + ChordTone(c, shape[i] - '0'), volume);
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
      // Other letters play the root. The octave over a root of B is 23 + 12 = 35, the last note in
      // the table.
      const int note = r == 'o' ? root + 12 : r == '5' ? root + 7 : root;
      PutNote(p, 16 * bar + row, channel, kBass, note, volume);
    }
  }
}

void Crash(Pattern& p, int row, int channel, int volume) {
  PutNote(p, row, channel, kCrash, 24, volume);
}

void DrumTrack(Pattern& p, int channel, std::string_view rows) {
  struct Hit {
    char letter;
    Instrument sample;
    int note;
    int volume;
  };
  // Note 24 is C-3, the rate the drums are built for; the toms step down through A-2, E-2 and C-2.
  static constexpr Hit kKit[] = {
      {'K', kKick, 24, 64},      {'k', kKick, 24, 40},    {'S', kSnare, 24, 64},
      {'s', kSnare, 24, 36},     {'g', kSnare, 24, 18},   {'H', kClosedHat, 24, 52},
      {'h', kClosedHat, 24, 34}, {'O', kOpenHat, 24, 36}, {'C', kCrash, 24, 64},
      {'T', kTom, 21, 58},       {'M', kTom, 16, 58},     {'L', kTom, 12, 60},
  };
  int row = 0;
  for (char d : rows) {
    // Spaces only group the letters and take up no row; a '.' takes one and leaves its cell as it
    // was.
    if (d == ' ') continue;
    if (row >= kRows) throw std::invalid_argument("drum line longer than 64 rows");
    if (d != '.') {
      const Hit* hit = std::find_if(std::begin(kKit), std::end(kKit),
                                    [d](const Hit& h) { return h.letter == d; });
      if (hit == std::end(kKit)) {
        throw std::invalid_argument(std::string("unknown drum letter ") + d);
      }
      PutNote(p, row, channel, hit->sample, hit->note, hit->volume);
    }
    ++row;
  }
  if (row != kRows) throw std::invalid_argument("drum line shorter than 64 rows");
}

void MelodyTrack(Pattern& p, int channel, const Voice& voice, std::string_view tokens) {
  const std::vector<std::string_view> parts = Split(tokens);
  if (parts.empty() || kRows % parts.size() != 0) throw std::invalid_argument("melody length");
  const int step = kRows / static_cast<int>(parts.size());
  // Where each note begins and how long it lasts, in rows.
  struct Note {
    int row, length;
  };
  std::vector<Note> notes;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const int row = step * static_cast<int>(i);
    if (parts[i] == ".") {
      SetEffect(p, row, channel, kSetVolume, 0);
    } else if (parts[i] != "-") {
      std::string_view name = parts[i];
      const bool glide = name.front() == '/';
      if (glide) name.remove_prefix(1);
      int trill = 0;
      if (const std::size_t star = name.find('*'); star != std::string_view::npos) {
        trill = name[star + 1] - '0';
        name = name.substr(0, star);
      }
      const int note = ParseNote(name) + voice.transpose;
      if (glide) {
        // No sample number: that would restart the note at the sample's own volume.
        Cell& c = p.rows.at(row).at(channel);
        // The period is only the target of the slide, and the running volume carries on instead of
        // voice.volume.
        c.period = PeriodOf(note);
        SetEffect(p, row, channel, kTonePortamento, 0x0C);
      } else {
        PutNote(p, row, channel, voice.sample, note, voice.volume);
      }
      // The note's own cell may already hold its volume or glide, so the trill goes one row later;
      // *7 becomes 0x70.
      if (trill > 0 && row + 1 < kRows) {
        SetEffect(p, row + 1, channel, kArpeggio, static_cast<std::uint8_t>(trill << 4));
      }
      notes.push_back({row, step});
      continue;
    }
    // A dash lengthens a note only if that note ends right here. In "C-2 . -" with 4-row steps the
    // note ends at row 4, so the dash on row 8 adds nothing.
    if (parts[i] == "-" && !notes.empty() && notes.back().row + notes.back().length == row) {
      notes.back().length += step;
    }
  }
  for (const Note& n : notes) {
    if (n.length < voice.long_rows) continue;
    // Dashes decide the lengths, so this waits for the whole line. An 8-row note from row 32 gets
    // vibrato on rows 38 and 39.
    for (int r = n.row + n.length * 3 / 4; r < n.row + n.length; ++r) {
      SetEffect(p, r, channel, kVibrato, 0x52);
    }
  }
}

// The first channel with a free effect takes the speed. Call this after the row's tracks are
// written, as a later note below full volume could replace it.
void SetSpeed(Pattern& p, int row, std::uint8_t value) {
  for (Cell& c : p.rows.at(row)) {
    if (c.effect == 0 && c.param == 0) {
      c.effect = kSetSpeed;
      c.param = value;
      return;
    }
  }
  throw std::invalid_argument("no free effect for a speed change on row " + std::to_string(row));
}

void SetEffect(Pattern& p, int row, int channel, Effect effect, std::uint8_t param) {
  Cell& c = p.rows.at(row).at(channel);
  c.effect = effect;
  c.param = param;
}

}  // namespace song
