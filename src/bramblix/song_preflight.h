// A song is played through once, muted, in a sandboxed child process before the show trusts
// the mixer with it: the module library reads untrusted bytes and some damaged modules make it
// crash or loop, which must end a throw-away child, never the show.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace bramblix {

struct SongPreflight {
  bool playable = false;
  std::string why;  // when not playable: what went wrong, for the one line that refuses the song
};

// The check's first step, in the calling process: playable when the file is of the module
// family the show is made for, and refused with the reason otherwise.
SongPreflight check_song_format(std::span<const std::uint8_t> file);

// Refuses anything but a ProTracker-style module (the formats the README names). Then loads
// the song, plays it from the start to its end (or a tick budget) and, from every order
// and row a jump request can reach, plays on for a while, all at `rate` Hz in the output layout
// of the show. The child cannot write files, open anything, or run past its time limit.
SongPreflight preflight_song(std::span<const std::uint8_t> file, int rate, bool stereo);

// preflight_song's verdict, played for once in a process for the same bytes, rate and layout:
// the check before the show and the show itself ask the same question of the same song.
SongPreflight preflight_song_once(std::span<const std::uint8_t> file, int rate, bool stereo);

// The rehearsal itself, in the calling process: false (with `why`) when the song cannot be
// loaded. Crashes of the module library happen here; preflight_song() runs it in a child.
bool rehearse_song(std::span<const std::uint8_t> file, int rate, bool stereo, std::string& why);

}  // namespace bramblix
