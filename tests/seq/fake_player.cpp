// A stand-in module player for the show's tests: creates a headless machine, answers the install
// check, logs each command, and runs PROGRAM. It plays no song: from command 0 on, `seq` moves
// up by one every FRAMES virtual frames, each new value logged just before it is stored, up to
// 30. When PROGRAM has ended, logs the video mode it left ("mode 03h") and then "ended".
//
//   fake_player LOG SPEED FRAMES PROGRAM
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fake_resident_player.h"
#include "host/host.h"
#include "pc/display.h"
#include "pc/shared.h"

namespace {
std::string g_log;

void Log(const std::string& line) {
  if (std::FILE* f = std::fopen(g_log.c_str(), "a")) {
    std::fputs((line + "\n").c_str(), f);
    std::fclose(f);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: fake_player LOG SPEED FRAMES PROGRAM\n", stderr);
    return 2;
  }
  g_log = argv[1];
  pc::Options options;
  options.headless = true;
  options.speed = std::atof(argv[2]);
  host::create_machine(options, "player");

  static std::atomic<bool> playing{false};
  TDVTInfo* record = fake_player::Install([](std::uint16_t word) {
    Log("command " + std::to_string(word));
    if (word == 0) playing.store(true);
  });
  const int frames_per_step = std::atoi(argv[3]);
  int frames = 0;
  host::Hooks hooks;
  hooks.on_frame = [&](std::int64_t, const media::ScreenImage&) {
    const std::uint8_t seq = pc::shared_load8(&record->seq);
    if (!playing.load() || seq >= 30 || ++frames < frames_per_step) return true;
    frames = 0;
    Log("seq " + std::to_string(seq + 1));
    pc::shared_store8(&record->seq, static_cast<std::uint8_t>(seq + 1));
    pc::announce_change();
    return true;
  };

  const auto child = host::spawn_program(argv[4]);
  if (!child) {
    std::fprintf(stderr, "fake_player: cannot start %s\n", argv[4]);
    return 127;
  }
  const int status = host::run_until_exit(*child, hooks);
  char mode[16];
  std::snprintf(mode, sizeof mode, "mode %02Xh", pc::video_mode());
  Log(mode);
  Log("ended");
  pc::remove_far_routine();
  return status;
}
