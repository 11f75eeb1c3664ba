#include "composition.h"

#include <functional>

#include "instruments.h"
#include "tracks.h"

// The piece, in A minor at speed 6 / 125 BPM (7.68 s a pattern). Its shape follows the show:
// a calm intro while the first picture is up (orders 0-3), the theme while the parts and the
// second picture run (4-10), a half-time section of its own for the torus (11-12, at speed 12,
// 15.36 s each), a breakdown without drums or bass while the pictures fade (13), a build (14),
// the theme with new drums (15-18), the climax tune a tone higher on a new instrument (19-20),
// and in that key a thinning and a cadence twice (21-24) that land on the final chord at 25.
//
// Channels as the Amiga pans them: 0 drums (left), 1 bass (right), 2 lead (right), 3 pad or
// arpeggio (left), so the drums and the lead sound from opposite sides. A section's crash goes
// on the pad's channel and rings there before the pad comes in.

namespace song {
namespace {

constexpr int kDrums = 0;
constexpr int kBassCh = 1;
constexpr int kLeadCh = 2;
constexpr int kPadCh = 3;

constexpr Chord Am{9, true};
constexpr Chord Dm{2, true};
constexpr Chord F{5, false};
constexpr Chord C{0, false};
constexpr Chord G{7, false};
constexpr Chord E{4, false};

constexpr Progression kHome = {Am, F, C, G};
constexpr Progression kAway = {Dm, Am, F, E};
constexpr Progression kRise = {F, G, E, E};
constexpr Progression kPeakOne = {F, G, Am, Am};
constexpr Progression kPeakTwo = {F, G, C, E};
constexpr Progression kTorusTwo = {F, G, Am, E};
constexpr Progression kLast = {Am, Am, F, Am};

// The last part of the song is a tone higher, in B minor.
constexpr int kUp = 2;

// Rows of a crash before the pad or arpeggio comes in under it: a bar and a half at speed 6
// (1.4 s), a bar at speed 12 (1.9 s).
constexpr int kCrashRows = 12;
constexpr int kHalfTimeCrashRows = 8;

// The tunes, one token per eighth note (two rows) at speed 6; in the half-time section one per
// quarter note.
constexpr const char* kThemeCall =
    "A-2 - C-3 - E-3 - - /D-3  C-3 - - - A-2 - C-3 -  G-2 - - E-2 G-2 - C-3 -  B-2*1 - - - /D-3 - "
    "- "
    ".";
constexpr const char* kThemeAnswer =
    "A-2 - C-3 - E-3 - /A-3 -  G-3 - F-3 - E-3 - C-3 -  D-3 - E-3 - G-3 - E-3 -  D-3 - - - - - . -";
constexpr const char* kAwayCall =
    "F-3 - E-3 - D-3 - A-2 -  C-3 - - B-2 C-3 - E-3 -  A-3 - G-3 - F-3 - E-3 -  G#3 - - - /B-3 - "
    "G#3 -";
constexpr const char* kAwayAnswer =
    "A-3 - - - F-3 - D-3 -  E-3*1 - - - C-3 - A-2 -  F-3 - E-3 - D-3 - C-3 -  B-2 - - - G#2 - B-2 "
    "-";
constexpr const char* kRiseTune =
    "C-3 - - - - - - -  D-3 - - - - - - -  E-3 - - - - - - -  G#3 - - - /B-3 - - -";
constexpr const char* kPeakCall =
    "A-3 - G-3 - F-3 - G-3 A-3  B-3 - - - G-3 - D-3 -  E-3 - A-3 - B-3 - A-3 -  E-3 - - - - - - -";
constexpr const char* kPeakAnswer =
    "A-3 - G-3 - F-3 - A-3 -  B-3 - A-3 - G-3 - D-3 -  E-3 - G-3 - C-3 - E-3 -  G#3 - - - /B-3 - - "
    "-";
constexpr const char* kTorusCall =
    "- - E-3 - - - D-3 C-3  C-3 - - - A-2 - /C-3 -  G-3 - - - - - F-3 E-3  D-3 - - - - - - .";
constexpr const char* kTorusAnswer =
    "A-3 - - - G-3 - F-3 -  G-3 - - - B-3 - /D-3 -  C-3 - - - E-3 - A-3 -  G#3 - - - - - B-3 .";
constexpr const char* kDreamCall =
    "A-3 - - - E-3 - - -  F-3 - - - E-3 - C-3 -  E-3 - - - D-3 - C-3 -  D-3 - - - - - - -";
constexpr const char* kDreamAnswer =
    "E-3 - - - A-3 - - -  A-3 - G-3 - F-3 - - -  E-3 - - - G-3 - - -  B-2 - - - D-3 - - -";
constexpr const char* kFarewell =
    "A-2 - - - - - - -  - - - - - - - -  - - - - - - - .  - - - - - - - -";

// Drum lines, 16 rows to a bar at speed 6 (8 in the half-time section).
constexpr const char* kGroove =
    "K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.O.";
constexpr const char* kGrooveFill =
    "K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.S.sSTTML";
constexpr const char* kDrive =
    "KhHhShHhKhKhShHh KhHhShHhKhKhShHh KhHhShHhKhKhShHh KhHhShHhKhKhSsSS";
constexpr const char* kDriveFill =
    "KhHhShHhKhKhShHh KhHhShHhKhKhShHh KhHhShHhKhKhShHh KhHhShHhSsTTMMLL";
// The theme's return: open hats on the off-beats and ghost notes on the snare.
constexpr const char* kLift = "K.O.S.hkK.O.Sgh. K.O.S.hkK.O.Sgh. K.O.S.hkK.O.Sgh. K.O.S.hkK.O.SgSS";
constexpr const char* kLiftFill =
    "K.O.S.hkK.O.Sgh. K.O.S.hkK.O.Sgh. K.O.S.hkK.O.Sgh. K.O.S.hkS.sSTTML";
// Half time: a bar of eight rows, the snare on its third beat.
constexpr const char* kHalfTime =
    "KhhkShhh KhhhShKh KhhkShhh KhhhShOh KhhkShhh KhhhShKh KhhkShhh KhgkSgSS";
constexpr const char* kHalfTimeFill =
    "KhhkShhh KhhhShKh KhhkShhh KhhhShOh KhhkShhh KhhhShKh KhhkShTT MMLLSSSS";

constexpr int kBassVolume = 56;
constexpr int kPadVolume = 64;
constexpr int kArpVolume = 50;
constexpr Voice kTheLead{kLead, 52};
constexpr Voice kBellLead{kBell, 50, kUp - 12};    // two octaves above its note
constexpr Voice kStringsLead{kStrings, 50, 0, 4};  // rows last twice as long at speed 12

using Writer = std::function<void(Pattern&)>;

Pattern Make(const Writer& write) {
  Pattern p;
  write(p);
  return p;
}

Voice Up(Voice v) {
  v.transpose += kUp;
  return v;
}

std::vector<Pattern> Patterns() {
  std::vector<Pattern> all;
  // 0: pads alone, a few soft plucks; the speed and tempo are set here.
  all.push_back(Make([](Pattern& p) {
    PadTrack(p, kPadCh, kHome, 60);
    ArpTrack(p, kLeadCh, kHome, "0..2", 32);
    SetSpeed(p, 0, 6);
    SetSpeed(p, 0, 125);
  }));
  // 1: the arpeggio wakes up.
  all.push_back(Make([](Pattern& p) {
    PadTrack(p, kPadCh, kHome, 60);
    ArpTrack(p, kLeadCh, kHome, "02130213", 38);
  }));
  // 2: bass and soft off-beat hats join.
  all.push_back(Make([](Pattern& p) {
    PadTrack(p, kPadCh, kHome, 54);
    ArpTrack(p, kLeadCh, kHome, "02130213", 38);
    BassTrack(p, kBassCh, kHome, "x.......x.......", 58);
    DrumTrack(p, kDrums, "..h...h...h...h. ..h...h...h...h. ..h...h...h...h. ..h...h...h.h.h.");
  }));
  // 3: a light kick, then a fill into the theme.
  all.push_back(Make([](Pattern& p) {
    PadTrack(p, kPadCh, kHome, 54);
    ArpTrack(p, kLeadCh, kHome, "0213421302134213", 38);
    BassTrack(p, kBassCh, kHome, "x.....x...x.....", 60);
    DrumTrack(p, kDrums, "k.h...h.k.h...h. k.h...h.k.h...h. k.h...h.k.h...h. k.h.s.h.s.sSsSSS");
  }));
  // 4, 5: the theme over the home progression.
  for (const char* tune : {kThemeCall, kThemeAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      const bool call = tune == kThemeCall;
      DrumTrack(p, kDrums, kGroove);
      BassTrack(p, kBassCh, kHome, "x..x..x.x..x.ox.", kBassVolume);
      if (call) Crash(p, 0, kPadCh);
      PadTrack(p, kPadCh, kHome, kPadVolume, call ? kCrashRows : 0);
      MelodyTrack(p, kLeadCh, kTheLead, tune);
    }));
  }
  // 6, 7: the second strain, away from home.
  for (const char* tune : {kAwayCall, kAwayAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      DrumTrack(p, kDrums, tune == kAwayCall ? kGroove : kGrooveFill);
      BassTrack(p, kBassCh, kAway, "x..x..x.x..x.ox.", kBassVolume);
      PadTrack(p, kPadCh, kAway, kPadVolume);
      MelodyTrack(p, kLeadCh, kTheLead, tune);
    }));
  }
  // 8, 9: the theme again, the pad giving way to a running arpeggio.
  for (const char* tune : {kThemeCall, kThemeAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      const bool call = tune == kThemeCall;
      DrumTrack(p, kDrums, kGroove);
      BassTrack(p, kBassCh, kHome, "x..x..x.x..x.ox.", kBassVolume);
      if (call) Crash(p, 0, kPadCh);
      ArpTrack(p, kPadCh, kHome, "0213421302134213", kArpVolume, call ? kCrashRows : 0);
      MelodyTrack(p, kLeadCh, kTheLead, tune);
    }));
  }
  // 10: the rise: long notes, pumping bass and a snare roll.
  all.push_back(Make([](Pattern& p) {
    DrumTrack(p, kDrums, "K.h.S.h.K.h.S.h. K.h.S.h.K.h.S.S. s.s.S.s.S.s.S.S. sSsSSSSSSSSSSSSS");
    BassTrack(p, kBassCh, kRise, "x.x.x.x.x.x.x.x.", kBassVolume);
    PadTrack(p, kPadCh, kRise, kPadVolume);
    MelodyTrack(p, kLeadCh, kTheLead, kRiseTune);
    SetSpeed(p, 0, 6);
  }));
  // 11, 12: the torus's own section, in half time at speed 12: eight bars of eight rows a
  // pattern, strings singing long notes over the pads, a tom fill at its end.
  for (const char* tune : {kTorusCall, kTorusAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      const bool call = tune == kTorusCall;
      const Progression& chords = call ? kHome : kTorusTwo;
      DrumTrack(p, kDrums, call ? kHalfTime : kHalfTimeFill);
      BassTrack(p, kBassCh, chords, "x..x..o.x...5.o.", kBassVolume + 8);
      // The section opens wide: a crash on each side, the strings coming in under them.
      Crash(p, 0, kPadCh);
      if (call) Crash(p, 0, kLeadCh);
      PadTrack(p, kPadCh, chords, kPadVolume, kHalfTimeCrashRows);
      MelodyTrack(p, kLeadCh, kStringsLead, tune);
      SetSpeed(p, 0, 12);
    }));
  }
  // 13: the breakdown: no drums, no bass; a crash rings out over the pad, plucks and a dreamy
  // tune.
  all.push_back(Make([](Pattern& p) {
    Crash(p, 0, kDrums, 56);
    PadTrack(p, kPadCh, kHome, 38);
    ArpTrack(p, kBassCh, kHome, ".2130213", 25);
    MelodyTrack(p, kLeadCh, {kLead, 35}, kDreamCall);
    SetSpeed(p, 0, 6);
  }));
  // 14: the build: hats, then the bass, then a roll into the theme's return.
  all.push_back(Make([](Pattern& p) {
    DrumTrack(p, kDrums, "................ ..h...h...h...h. k.h...h.k.h...h. k.h.s.h.s.sSsSSS");
    BassTrack(p, kBassCh, kHome, "x.......x.......", 56);
    for (int row = 0; row < 16; ++row) p.rows[row][kBassCh] = {};
    PadTrack(p, kPadCh, kHome, 44);
    MelodyTrack(p, kLeadCh, {kLead, 38}, kDreamAnswer);
  }));
  // 15, 16: the theme comes home, with new drums.
  for (const char* tune : {kThemeCall, kThemeAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      const bool call = tune == kThemeCall;
      DrumTrack(p, kDrums, call ? kLift : kLiftFill);
      BassTrack(p, kBassCh, kHome, "x..x..x.x..x.ox.", kBassVolume);
      if (call) Crash(p, 0, kPadCh);
      PadTrack(p, kPadCh, kHome, kPadVolume, call ? kCrashRows : 0);
      MelodyTrack(p, kLeadCh, kTheLead, tune);
    }));
  }
  // 17, 18: the climax tune a tone higher, on the bell.
  for (const char* tune : {kPeakCall, kPeakAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      const bool call = tune == kPeakCall;
      const Progression chords = Transposed(call ? kPeakOne : kPeakTwo, kUp);
      DrumTrack(p, kDrums, call ? kDrive : kDriveFill);
      BassTrack(p, kBassCh, chords, "x.o.x.o.x.o.x.o.", kBassVolume);
      if (call) Crash(p, 0, kPadCh);
      ArpTrack(p, kPadCh, chords, "0213421302134213", kArpVolume, call ? kCrashRows : 0);
      MelodyTrack(p, kLeadCh, kBellLead, tune);
    }));
  }
  // 19: thinning out: kick and hats only, the dreamy tune in the new key.
  all.push_back(Make([](Pattern& p) {
    DrumTrack(p, kDrums, "k.h...h.k.h...h. k.h...h.k.h...h. k.h...h.k.h...h. k.h...h.k.h.s.s.");
    BassTrack(p, kBassCh, Transposed(kHome, kUp), "x.....x...x.....", 56);
    Crash(p, 0, kPadCh, 56);
    PadTrack(p, kPadCh, Transposed(kHome, kUp), 44, kCrashRows);
    MelodyTrack(p, kLeadCh, Up({kLead, 38}), kDreamCall);
  }));
  // 20: the cadence: the second strain's answer leads home to B minor.
  all.push_back(Make([](Pattern& p) {
    DrumTrack(p, kDrums, "k.h...h.k.h...h. k.h...h.k.h...h. k.h...h.k.h...h. k.h.s.h.s.sSsSSS");
    BassTrack(p, kBassCh, Transposed(kAway, kUp), "x.....x...x.....", 56);
    PadTrack(p, kPadCh, Transposed(kAway, kUp), 44);
    MelodyTrack(p, kLeadCh, Up({kLead, 38}), kAwayAnswer);
  }));
  // 21: the last chord, struck and held.
  all.push_back(Make([](Pattern& p) {
    DrumTrack(p, kDrums, "C............... ................ ................ ................");
    BassTrack(p, kBassCh, Transposed(kLast, kUp), "x...............", 56);
    PadTrack(p, kPadCh, Transposed(kLast, kUp), 47);
    MelodyTrack(p, kLeadCh, Up({kLead, 38}), kFarewell);
    for (int row = 40; row < 64; row += 4) SetEffect(p, row, kBassCh, kVolumeSlide, 0x01);
  }));
  // 22: the pad and a last few plucks fade away.
  all.push_back(Make([](Pattern& p) {
    MelodyTrack(p, kLeadCh, Up({kPluck, 25}), "A-2 E-2 C-2 A-1 . . . .");
    for (int row = 4; row < 64; row += 5) SetEffect(p, row, kPadCh, kVolumeSlide, 0x01);
  }));
  return all;
}

}  // namespace

Module ComposeSong() {
  Module m;
  m.title = "astrell calling";
  m.samples = {MakeKick(), MakeSnare(),    MakeClosedHat(), MakeOpenHat(), MakeCrash(),
               MakeBass(), MakePad(false), MakePad(true),   MakePluck(),   MakeLead(),
               MakeTom(),  MakeStrings(),  MakeBell()};
  m.patterns = Patterns();
  // Intro 0-3, theme 4-10, the torus's section 11-12, breakdown and build 13-14, the theme
  // with new drums 15-18, the climax tune a tone up 19-20, thinning and cadence twice 21-24,
  // the final chord at 25, its fade at 26.
  m.orders = {0,  1,  2,  3, 4, 5,  6,  7,  8,  9,  10, 11, 12, 13,
              14, 15, 16, 6, 7, 17, 18, 19, 20, 19, 20, 21, 22};
  return m;
}

}  // namespace song
