// The player's options file "BRAMBLIX.VTO": eight CR LF text lines written by the loader, e.g.
//   /d:GUS  /f:22050  /port: $220  /irq:5  /dma:1  /v:80  (empty)  "  ASTRELLC.MOD /sh:RUNDALE.EXE"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace player {

inline constexpr const char* kVtoFileName = "BRAMBLIX.VTO";

struct VtoOptions {
  std::string device = "GUS";  // GUS, DMA-SB-STEREO or DMA-SB-MONO
  int rate = 22050;            // mixing rate in Hz
  std::string port = "$220";   // port, interrupt and DMA: kept and shown, nothing more
  std::string irq = "5";
  std::string dma = "1";
  int volume = 80;                      // initial master volume
  std::string song = "ASTRELLC.MOD";    // the song file
  std::string program = "RUNDALE.EXE";  // the program run after "/sh:"; empty when not named

  bool stereo() const { return device != "DMA-SB-MONO"; }
};

// Accepted mixing rates (what the mixer can produce).
inline constexpr int kMinRate = 8000;
inline constexpr int kMaxRate = 48000;

struct VtoResult {
  std::optional<VtoOptions> options;  // set when the file is sound
  int error_line = 0;  // 1-based line of the fault; 0 when it concerns the whole file
  std::string error;   // what is wrong, for a user to fix (non-printable bytes shown as \xNN)
};

// Reads the file's text. Lines may end in CR LF or LF; blanks around a line are ignored.
VtoResult parse_vto(std::string_view text);

// The options the loader writes for menu answer 1 with port 2, interrupt 5 and DMA 1.
inline VtoOptions default_vto() {
  return VtoOptions{};
}

}  // namespace player
