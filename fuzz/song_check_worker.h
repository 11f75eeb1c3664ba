// The song check for a fuzzer: one sandboxed child, confined and limited as the player's
// one-song child is, that rehearses song after song sent to it over a socket and answers a
// verdict for each. It saves a fork per song; a child that dies has refused that song, as in the
// player, and the next song starts a new one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "song_preflight.h"

namespace fuzz {

class SongCheckWorker {
 public:
  SongCheckWorker(int rate, bool stereo) : rate_(rate), stereo_(stereo) {}
  ~SongCheckWorker() {
    stop();
    drop_spawner();
  }
  SongCheckWorker(const SongCheckWorker&) = delete;
  SongCheckWorker& operator=(const SongCheckWorker&) = delete;

  // The verdict preflight_song() gives, for the same limits and rehearsal.
  bramblix::SongPreflight check(std::span<const std::uint8_t> file);

 private:
  bool start();
  // Stops the child (if still running) and gives the verdict its end says.
  bramblix::SongPreflight stop(bool late = false, const std::string& why = {});
  void drop_spawner();

  int rate_;
  bool stereo_;
  int spawner_ = -1;  // the control socket of the process that forks the children
  pid_t spawner_pid_ = -1;
  pid_t child_ = -1;
  int socket_ = -1;
};

}  // namespace fuzz
