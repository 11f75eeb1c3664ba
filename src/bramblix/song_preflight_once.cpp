// One rehearsal a process for each song, rate and layout: the check before the show and the
// show itself ask the same question (natively and in a JavaScript host alike).
#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "song_preflight.h"

namespace bramblix {

SongPreflight preflight_song_once(std::span<const std::uint8_t> file, int rate, bool stereo) {
  struct Asked {
    std::vector<std::uint8_t> bytes;
    int rate = 0;
    bool stereo = false;
    SongPreflight verdict;
  };
  static std::mutex mutex;
  static std::optional<Asked> last;
  const std::lock_guard lock(mutex);
  if (last && last->rate == rate && last->stereo == stereo &&
      std::equal(file.begin(), file.end(), last->bytes.begin(), last->bytes.end())) {
    return last->verdict;
  }
  last = Asked{{file.begin(), file.end()}, rate, stereo, preflight_song(file, rate, stereo)};
  return last->verdict;
}

}  // namespace bramblix
