// Writing parts into patterns: notes by name, chords by bar, drum and bass rhythms by letter.
#pragma once

#include <array>
#include <string_view>

#include "mod_file.h"

namespace song {

// Sample slots of the song.
enum Instrument : std::uint8_t {
  kKick = 1,
  kSnare,
  kClosedHat,
  kOpenHat,
  kCrash,
  kBass,
  kPadMajor,
  kPadMinor,
  kPluck,
  kLead,
};

// Effects the song uses. 8xx is left out on purpose: the player reads it as a sync mark.
enum Effect : std::uint8_t {
  kVibrato = 0x4,
  kVolumeSlide = 0xA,
  kSetVolume = 0xC,
  kSetSpeed = 0xF,
};

// Note numbers 0..35 run from C-1 to B-3.
std::uint16_t PeriodOf(int note);

// "C-2", "F#3": the note number; throws on anything else.
int ParseNote(std::string_view name);

struct Chord {
  int root;  // 0..11, C = 0
  bool minor;
};
using Progression = std::array<Chord, 4>;  // one chord per bar of 16 rows

// Sustained pad chords, one per bar; a bar repeating its chord keeps the note ringing.
void PadTrack(Pattern& p, int channel, const Progression& chords, int volume);

// Arpeggio over each bar's chord. `shape` gives, per step, the chord tone (0 root, 1 third,
// 2 fifth, 3..5 the same an octave up) or '.' for a rest; the steps of a bar share its 16 rows.
void ArpTrack(Pattern& p, int channel, const Progression& chords, std::string_view shape,
              int volume);

// Bass per bar from 16 letters: 'x' root, 'o' root an octave up, '5' fifth, '.' nothing.
void BassTrack(Pattern& p, int channel, const Progression& chords, std::string_view rhythm,
               int volume);

// Drums from 64 letters, one per row: K/k kick loud/soft, S/s snare, H/h closed hat, O open
// hat, C crash, '.' nothing. Spaces are ignored, so bars can be set apart.
void DrumTrack(Pattern& p, int channel, std::string_view rows);

// A tune of space-separated tokens, each lasting 64 / count rows: a note name, '-' to hold the
// note or '.' to silence it. Notes held longer than four rows get a gentle vibrato.
void MelodyTrack(Pattern& p, int channel, Instrument sample, std::string_view tokens, int volume);

// Puts an effect on a cell without touching its note.
void SetEffect(Pattern& p, int row, int channel, Effect effect, std::uint8_t param);

}  // namespace song
