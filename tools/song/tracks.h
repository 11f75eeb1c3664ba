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
  kTom,
  kStrings,
  kBell,
};

// Effects the song uses. 8xx is left out on purpose: the player reads it as a sync mark.
enum Effect : std::uint8_t {
  kArpeggio = 0x0,
  kTonePortamento = 0x3,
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

// The progression moved up by `semitones`.
Progression Transposed(const Progression& chords, int semitones);

// Sustained pad chords, one per bar; a bar repeating its chord keeps the note ringing. The
// first chord begins at `first_row` (later than 0 where a crash rings on the channel first).
void PadTrack(Pattern& p, int channel, const Progression& chords, int volume, int first_row = 0);

// Arpeggio over each bar's chord. `shape` gives, per step, the chord tone (0 root, 1 third,
// 2 fifth, 3..5 the same an octave up) or '.' for a rest; the steps of a bar share its 16 rows.
// Steps before `first_row` are left out.
void ArpTrack(Pattern& p, int channel, const Progression& chords, std::string_view shape,
              int volume, int first_row = 0);

// A crash cymbal at `row`, left to ring on a channel that rests after it.
void Crash(Pattern& p, int row, int channel, int volume = 64);

// Bass per bar from 16 letters: 'x' root, 'o' root an octave up, '5' fifth, '.' nothing.
void BassTrack(Pattern& p, int channel, const Progression& chords, std::string_view rhythm,
               int volume);

// Drums from 64 letters, one per row: K/k kick loud/soft, S/s snare, g a ghost snare, H/h
// closed hat, O open hat, C crash, T/M/L tom high, middle, low, '.' nothing. Spaces are ignored,
// so bars can be set apart.
void DrumTrack(Pattern& p, int channel, std::string_view rows);

// How a tune is played: its instrument and volume, moved up by `transpose` semitones; a note
// lasting `long_rows` rows or more takes a gentle vibrato over its last quarter.
struct Voice {
  Instrument sample;
  int volume;
  int transpose = 0;
  int long_rows = 8;
};

// A tune of space-separated tokens, each lasting 64 / count rows: a note name, '-' to hold the
// note or '.' to silence it. Ornaments: "/E-3" glides into the note from the one before, and
// "E-3*2" trills it two semitones up on the row after it begins.
void MelodyTrack(Pattern& p, int channel, const Voice& voice, std::string_view tokens);

// Sets the speed (below 32: ticks a row) or the tempo (32 and up: beats a minute) on the first
// cell of `row` whose effect is free; throws when none is.
void SetSpeed(Pattern& p, int row, std::uint8_t value);

// Puts an effect on a cell without touching its note.
void SetEffect(Pattern& p, int row, int channel, Effect effect, std::uint8_t param);

}  // namespace song
