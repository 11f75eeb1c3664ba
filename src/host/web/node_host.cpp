// Under Node the show runs headless: nothing to show, nothing to fade.
#include "web_host.h"

namespace web {

bool host_shows_machine() {
  return false;
}
void show_begins(TDVTInfo&, player::PlayerCore&, const std::string&) {}
void show_ends(player::StreamDriver&) {}
void show_over(int) {}

}  // namespace web
