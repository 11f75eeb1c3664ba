// The song as the show will use it: playable, long enough for the positions the show waits
// for, and with its sync markers in a format they are read from.
#include <xmp.h>

#include <cstring>

#include "player/song.h"
#include "show_check.h"
#include "song_preflight.h"

namespace bramblix {
namespace {

// What the show does while it waits for each of its positions.
const char* waiting_with(int position) {
  switch (position) {
    case 4:
      return "holding presents.bmp";
    case 11:
      return "holding munch.bmp";
    case 13:
      return "running the torus";
    default:
      return "holding end.bmp";
  }
}

}  // namespace

SongFinding check_song(const std::string& name, std::span<const std::uint8_t> bytes, int rate,
                       bool stereo) {
  // The module library reads the song in this process only after it played it safely in a
  // sandboxed child, as the show itself does (and the show then asks no more).
  const SongPreflight preflight = preflight_song_once(bytes, rate, stereo);
  if (!preflight.playable) {
    return {false, name + ": " + preflight.why +
                       "; bramblix refuses it. Save the song as a 4-channel ProTracker MOD"};
  }
  xmp_test_info info{};
  if (xmp_test_module_from_memory(bytes.data(), static_cast<long>(bytes.size()), &info) != 0) {
    return {false, name +
                       ": not a module libxmp knows; bramblix cannot play it. Save the song as a "
                       "4-channel ProTracker MOD"};
  }
  const std::string format(info.type, strnlen(info.type, sizeof info.type));
  std::string why;
  const auto song = player::Song::load(bytes, rate, stereo, why);
  if (!song) {
    return {false, name + ": a " + format + " module that libxmp cannot load (" + why +
                       "); bramblix cannot play it. Save the song again from your tracker"};
  }

  std::string faults;
  const auto add = [&faults](const std::string& text) {
    faults += (faults.empty() ? "" : "; ") + text;
  };
  const int positions = song->length();
  for (const int wanted : kShowPositions) {
    if (positions <= wanted) {
      add(std::to_string(positions) + " positions; the show waits for position " +
          std::to_string(wanted) + ", " + waiting_with(wanted) + " for ever");
      break;
    }
  }
  if (!song->markers().is_mod()) {
    add("a " + format +
        " module; its 8xx effects are not read as sync markers, which come only from MOD files");
  }
  if (faults.empty()) return {true, std::nullopt};
  return {true, name + ": " + faults + ". Give the show a 4-channel ProTracker MOD with at least " +
                    std::to_string(kShowPositions[std::size(kShowPositions) - 1] + 1) +
                    " positions."};
}

}  // namespace bramblix
