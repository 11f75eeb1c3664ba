// The song's pre-flight in a JavaScript host: the rehearsal runs outside this module, where a song
// that crashes or hangs the module library ends nothing but itself, within a time limit. Under
// Node a child process of the same build rehearses it (--rehearse-song); the page rehearses it
// in a Worker before it starts the show and tells the module its verdict.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "song_preflight.h"

namespace bramblix {

namespace {

// clang-format off
// The verdict: "" when playable, otherwise why not. Allocated with malloc; the caller frees it.
EM_JS(char*, web_rehearse_song, (const std::uint8_t* bytes, int size, int rate, int stereo), {
  var file = HEAPU8.slice(bytes, bytes + size);
  var verdict;
  if (Module.bramblixRehearse) {
    verdict = Module.bramblixRehearse(file, rate, stereo);
  } else if (typeof process === "object" && typeof require === "function") {
    var child = require("child_process").spawnSync(
        process.execPath,
        ["--no-experimental-fetch", process.argv[1], "--rehearse-song", String(rate), String(stereo)],
        {input: file, timeout: 10000, stdio: ["pipe", "pipe", "pipe"]});
    if (child.error && child.error.code === "ETIMEDOUT") {
      verdict = "it did not finish playing in 10 seconds";
    } else if (child.status === 0) {
      verdict = "";
    } else if (child.status === 1) {
      verdict = child.stdout.toString() || "it cannot be played";
    } else {
      verdict = "the module library crashed on it";
    }
  } else {
    verdict = "";
  }
  var length = lengthBytesUTF8(verdict) + 1;
  var out = _malloc(length);
  stringToUTF8(verdict, out, length);
  return out;
});
// clang-format on

}  // namespace

SongPreflight preflight_song(std::span<const std::uint8_t> file, int rate, bool stereo) {
  if (SongPreflight format = check_song_format(file); !format.playable) return format;
  char* verdict =
      web_rehearse_song(file.data(), static_cast<int>(file.size()), rate, stereo ? 1 : 0);
  SongPreflight result{verdict[0] == '\0', verdict};
  std::free(verdict);
  return result;
}

}  // namespace bramblix
