// The song's instruments, synthesised from waveforms and noise.
//
// Pitched samples are built so that a note plays at its own pitch: at the playback rate of a
// note (3546895 / period Hz) one cycle lasts kCycle samples, which puts C-2 at 130.8 Hz. A
// sample may sound one octave above or below its note; the tune is written with that in mind.
// Drums (the tom aside) are built for the playback rate of C-3 (16574 Hz).
#pragma once

#include "mod_file.h"

namespace song {

constexpr double kCycle = 190.0 / 3.0;  // samples per cycle; 190 samples hold 3 whole cycles
constexpr double kDrumRate = 3546895.0 / 214.0;

Sample MakeKick();
Sample MakeSnare();
Sample MakeClosedHat();
Sample MakeOpenHat();
Sample MakeCrash();          // a cymbal that rings for 2.5 s, for the downbeat of a section
Sample MakeTom();            // a pitched tom for fills, at its note
Sample MakeBass();           // plucked bass, one octave below its note
Sample MakePad(bool minor);  // a looped, gently swelling triad on the note
Sample MakePluck();          // a short bell-like pluck, one octave above its note
Sample MakeLead();           // a looped, soft, flute-like lead, one octave above its note
Sample MakeStrings();        // a looped, bowed ensemble, one octave above its note
Sample MakeBell();           // a struck, then held, glassy lead, two octaves above its note

}  // namespace song
