// The page's keys, for --help of the Node build (which shows no page).
#include "host/keys_help.h"

namespace host {

const char* window_keys_help() {
  return "In the page: Space or P pause and resume, Left/Right skip an order, + and - volume, "
         "M mute,\nF1 the sync overlay, F12 a screenshot, F11 or a double-click full screen; on "
         "a phone: tap to pause, swipe to skip.";
}

}  // namespace host
