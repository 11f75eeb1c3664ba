#include "composition.h"

#include <functional>

#include "instruments.h"
#include "tracks.h"

// The piece, in A minor at speed 6 / 125 BPM (7.68 s per pattern). Its shape follows the
// show: a calm intro while the first picture is up (orders 0-3), the theme while the parts and
// the second picture run (4-10), the climax for the torus (11-12), then a breakdown, the theme
// once more and a cadence that lands on the final chord at order 25, which rings out.
//
// Channels: 0 drums, 1 bass, 2 pad or arpeggio, 3 lead (or a second arpeggio in the intro).

namespace song {
namespace {

constexpr int kDrums = 0;
constexpr int kBassCh = 1;
constexpr int kPadCh = 2;
constexpr int kLeadCh = 3;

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
constexpr Progression kLast = {Am, Am, F, Am};

// The tunes, one token per eighth note (two rows).
constexpr const char* kThemeCall =
    "A-2 - C-3 - E-3 - - D-3  C-3 - - - A-2 - C-3 -  G-2 - - E-2 G-2 - C-3 -  B-2 - - - D-3 - - .";
constexpr const char* kThemeAnswer =
    "A-2 - C-3 - E-3 - A-3 -  G-3 - F-3 - E-3 - C-3 -  D-3 - E-3 - G-3 - E-3 -  D-3 - - - - - . -";
constexpr const char* kAwayCall =
    "F-3 - E-3 - D-3 - A-2 -  C-3 - - B-2 C-3 - E-3 -  A-3 - G-3 - F-3 - E-3 -  G#3 - - - B-3 - "
    "G#3 -";
constexpr const char* kAwayAnswer =
    "A-3 - - - F-3 - D-3 -  E-3 - - - C-3 - A-2 -  F-3 - E-3 - D-3 - C-3 -  B-2 - - - G#2 - B-2 -";
constexpr const char* kRiseTune =
    "C-3 - - - - - - -  D-3 - - - - - - -  E-3 - - - - - - -  G#3 - - - B-3 - - -";
constexpr const char* kPeakCall =
    "A-3 - G-3 - F-3 - G-3 A-3  B-3 - - - G-3 - D-3 -  E-3 - A-3 - B-3 - A-3 -  E-3 - - - - - - -";
constexpr const char* kPeakAnswer =
    "A-3 - G-3 - F-3 - A-3 -  B-3 - A-3 - G-3 - D-3 -  E-3 - G-3 - C-3 - E-3 -  G#3 - - - B-3 - - "
    "-";
constexpr const char* kDreamCall =
    "A-3 - - - E-3 - - -  F-3 - - - E-3 - C-3 -  E-3 - - - D-3 - C-3 -  D-3 - - - - - - -";
constexpr const char* kDreamAnswer =
    "E-3 - - - A-3 - - -  A-3 - G-3 - F-3 - - -  E-3 - - - G-3 - - -  B-2 - - - D-3 - - -";
constexpr const char* kFarewell =
    "A-2 - - - - - - -  - - - - - - - -  - - - - - - - .  - - - - - - - -";

// Drum lines, 16 rows to a bar.
constexpr const char* kGroove =
    "K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.O.";
constexpr const char* kGrooveFill =
    "K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.S.sSsSSS";
constexpr const char* kGrooveFromCrash =
    "C.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.h. K.h.S.h.K.hkS.O.";
constexpr const char* kDrive =
    "ChHhShHhKhKhShHh KhHhShHhKhKhShHh KhHhShHhKhKhShHh KhHhShHhKhKhSsSS";
constexpr const char* kDriveToBreak =
    "KhHhShHhKhKhShHh KhHhShHhKhKhShHh KhHhShHhKhKhShHh KhHhShHhSsSsSSSS";

using Writer = std::function<void(Pattern&)>;

Pattern Make(const Writer& write) {
  Pattern p;
  write(p);
  return p;
}

std::vector<Pattern> Patterns() {
  std::vector<Pattern> all;
  // 0: pads alone, a few soft plucks; the speed and tempo are set here.
  all.push_back(Make([](Pattern& p) {
    PadTrack(p, kPadCh, kHome, 38);
    ArpTrack(p, kLeadCh, kHome, "0..2", 20);
    SetEffect(p, 0, kDrums, kSetSpeed, 6);
    SetEffect(p, 0, kBassCh, kSetSpeed, 125);
  }));
  // 1: the arpeggio wakes up.
  all.push_back(Make([](Pattern& p) {
    PadTrack(p, kPadCh, kHome, 38);
    ArpTrack(p, kLeadCh, kHome, "02130213", 24);
  }));
  // 2: bass and soft off-beat hats join.
  all.push_back(Make([](Pattern& p) {
    PadTrack(p, kPadCh, kHome, 32);
    ArpTrack(p, kLeadCh, kHome, "02130213", 24);
    BassTrack(p, kBassCh, kHome, "x.......x.......", 44);
    DrumTrack(p, kDrums, "..h...h...h...h. ..h...h...h...h. ..h...h...h...h. ..h...h...h.h.h.");
  }));
  // 3: a light kick, then a fill into the theme.
  all.push_back(Make([](Pattern& p) {
    PadTrack(p, kPadCh, kHome, 32);
    ArpTrack(p, kLeadCh, kHome, "0213421302134213", 24);
    BassTrack(p, kBassCh, kHome, "x.....x...x.....", 46);
    DrumTrack(p, kDrums, "k.h...h.k.h...h. k.h...h.k.h...h. k.h...h.k.h...h. k.h.s.h.s.sSsSSS");
  }));
  // 4, 5: the theme over the home progression.
  for (const char* tune : {kThemeCall, kThemeAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      DrumTrack(p, kDrums, tune == kThemeCall ? kGrooveFromCrash : kGroove);
      BassTrack(p, kBassCh, kHome, "x..x..x.x..x.ox.", 48);
      PadTrack(p, kPadCh, kHome, 28);
      MelodyTrack(p, kLeadCh, kLead, tune, 40);
    }));
  }
  // 6, 7: the second strain, away from home.
  for (const char* tune : {kAwayCall, kAwayAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      DrumTrack(p, kDrums, tune == kAwayCall ? kGroove : kGrooveFill);
      BassTrack(p, kBassCh, kAway, "x..x..x.x..x.ox.", 48);
      PadTrack(p, kPadCh, kAway, 28);
      MelodyTrack(p, kLeadCh, kLead, tune, 40);
    }));
  }
  // 8, 9: the theme again, the pad giving way to a running arpeggio.
  for (const char* tune : {kThemeCall, kThemeAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      DrumTrack(p, kDrums, tune == kThemeCall ? kGrooveFromCrash : kGroove);
      BassTrack(p, kBassCh, kHome, "x..x..x.x..x.ox.", 48);
      ArpTrack(p, kPadCh, kHome, "0213421302134213", 22);
      MelodyTrack(p, kLeadCh, kLead, tune, 40);
    }));
  }
  // 10: the rise: long notes, pumping bass and a snare roll.
  all.push_back(Make([](Pattern& p) {
    DrumTrack(p, kDrums, "K.h.S.h.K.h.S.h. K.h.S.h.K.h.S.S. s.s.S.s.S.s.S.S. sSsSSSSSSSSSSSSS");
    BassTrack(p, kBassCh, kRise, "x.x.x.x.x.x.x.x.", 48);
    PadTrack(p, kPadCh, kRise, 30);
    MelodyTrack(p, kLeadCh, kLead, kRiseTune, 42);
  }));
  // 11, 12: the climax, under the torus.
  for (const char* tune : {kPeakCall, kPeakAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      DrumTrack(p, kDrums, tune == kPeakCall ? kDrive : kDriveToBreak);
      BassTrack(p, kBassCh, tune == kPeakCall ? kPeakOne : kPeakTwo, "x.o.x.o.x.o.x.o.", 56);
      PadTrack(p, kPadCh, tune == kPeakCall ? kPeakOne : kPeakTwo, 34);
      MelodyTrack(p, kLeadCh, kLead, tune, 50);
    }));
  }
  // 13, 14: the breakdown: a crash, then a dreamy tune over pads and plucks.
  for (const char* tune : {kDreamCall, kDreamAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      if (tune == kDreamCall) {
        DrumTrack(p, kDrums, "C............... ................ ................ ................");
      } else {
        DrumTrack(p, kDrums, "................ ................ ..h...h...h...h. ..h...h...h.s.sS");
      }
      BassTrack(p, kBassCh, kHome, "x.......x.......", 40);
      ArpTrack(p, kPadCh, kHome, "02130213", 20);
      MelodyTrack(p, kLeadCh, kLead, tune, 38);
    }));
  }
  // 15, 16: the theme comes home, with the pad.
  for (const char* tune : {kThemeCall, kThemeAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      DrumTrack(p, kDrums, tune == kThemeCall ? kGrooveFromCrash : kGroove);
      BassTrack(p, kBassCh, kHome, "x..x..x.x..x.ox.", 46);
      PadTrack(p, kPadCh, kHome, 28);
      MelodyTrack(p, kLeadCh, kLead, tune, 40);
    }));
  }
  // 17, 18: the climax tune once more, at an easier pace.
  for (const char* tune : {kPeakCall, kPeakAnswer}) {
    all.push_back(Make([tune](Pattern& p) {
      DrumTrack(p, kDrums, tune == kPeakCall ? kGrooveFromCrash : kGrooveFill);
      BassTrack(p, kBassCh, tune == kPeakCall ? kPeakOne : kPeakTwo, "x..x..x.x..x.ox.", 46);
      ArpTrack(p, kPadCh, tune == kPeakCall ? kPeakOne : kPeakTwo, "0213421302134213", 20);
      MelodyTrack(p, kLeadCh, kLead, tune, 40);
    }));
  }
  // 19: thinning out: kick and hats only.
  all.push_back(Make([](Pattern& p) {
    DrumTrack(p, kDrums, "C.h...h.k.h...h. k.h...h.k.h...h. k.h...h.k.h...h. k.h...h.k.h.s.s.");
    BassTrack(p, kBassCh, kHome, "x.....x...x.....", 42);
    PadTrack(p, kPadCh, kHome, 28);
    MelodyTrack(p, kLeadCh, kLead, kDreamCall, 36);
  }));
  // 20: the cadence: the second strain's answer leads home to A minor.
  all.push_back(Make([](Pattern& p) {
    DrumTrack(p, kDrums, "k.h...h.k.h...h. k.h...h.k.h...h. k.h...h.k.h...h. k.h.s.h.s.sSsSSS");
    BassTrack(p, kBassCh, kAway, "x.....x...x.....", 42);
    PadTrack(p, kPadCh, kAway, 28);
    MelodyTrack(p, kLeadCh, kLead, kAwayAnswer, 38);
  }));
  // 21: the last chord, struck and held.
  all.push_back(Make([](Pattern& p) {
    DrumTrack(p, kDrums, "C............... ................ ................ ................");
    BassTrack(p, kBassCh, kLast, "x...............", 44);
    PadTrack(p, kPadCh, kLast, 30);
    MelodyTrack(p, kLeadCh, kLead, kFarewell, 36);
    for (int row = 40; row < 64; row += 4) SetEffect(p, row, kBassCh, kVolumeSlide, 0x01);
  }));
  // 22: the pad and a last few plucks fade away.
  all.push_back(Make([](Pattern& p) {
    MelodyTrack(p, kLeadCh, kPluck, "A-2 E-2 C-2 A-1 . . . .", 16);
    for (int row = 4; row < 64; row += 5) SetEffect(p, row, kPadCh, kVolumeSlide, 0x01);
  }));
  return all;
}

}  // namespace

Module ComposeSong() {
  Module m;
  m.title = "astrell calling";
  m.samples = {MakeKick(), MakeSnare(),    MakeClosedHat(), MakeOpenHat(), MakeCrash(),
               MakeBass(), MakePad(false), MakePad(true),   MakePluck(),   MakeLead()};
  m.patterns = Patterns();
  // Intro 0-3, theme 4-10, climax 11-12, breakdown 13-14, theme 15-18, climax tune 19-20,
  // thinning and cadence twice 21-24, the final chord at 25, its fade at 26.
  m.orders = {0,  1,  2,  3, 4, 5,  6,  7,  8,  9,  10, 11, 12, 13,
              14, 15, 16, 6, 7, 17, 18, 19, 20, 19, 20, 21, 22};
  return m;
}

}  // namespace song
