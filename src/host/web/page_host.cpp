// The page's side of the module: the page shows the machine and plays its song, and reaches the
// show through these exports (web/bramblix-page.js).
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/host.h"
#include "machine/clock.h"
#include "machine/machine_object.h"
#include "overlay/sync_overlay.h"
#include "pc/display.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/one_process.h"
#include "pc/owner.h"
#include "pc/shared.h"
#include "pc/time.h"
#include "song_front.h"
#include "song_preflight.h"
#include "sync_view.h"
#include "watch_options.h"
#include "web_host.h"

void bramblix_register_programs();

namespace {

// clang-format off
EM_JS(void, web_show_over, (int status), {
  if (Module.bramblixOver) Module.bramblixOver(status);
});
// clang-format on

TDVTInfo* g_record = nullptr;
const player::PlayerCore* g_core = nullptr;
host::CopyRate g_copy_rate;
std::int64_t g_started_wall_ns = 0;
std::string g_song_title;
bramblix::MuteState g_mute;
std::string g_text;  // the last string handed to the page

const char* hand_over(std::string text) {
  g_text = std::move(text);
  return g_text.c_str();
}

}  // namespace

namespace web {

bool host_shows_machine() {
  return true;
}

void show_begins(TDVTInfo& record, player::PlayerCore& core, const std::string& song_title) {
  g_song_title = song_title;
  g_record = &record;
  g_core = &core;
  g_started_wall_ns = pc::detail::wall_ns();
}

void show_ends(player::StreamDriver& driver) {
  driver.fade_out(bramblix::kEndFadeSeconds);
}

// The page's onExit is not called for a main that slept (the runtime stays alive for the
// page's callbacks), so the show says itself that it is over.
void show_over(int status) {
  web_show_over(status);
}

}  // namespace web

extern "C" {

// The 64000 bytes of the screen (video memory at A000:0000), valid while the machine is up.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* bramblix_screen() {
  return pc::kVideoMemory.host();
}

// The DAC as 256 triples of 6-bit values.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* bramblix_palette() {
  static std::array<std::uint8_t, 768> palette;
  palette = pc::dac();
  return palette.data();
}

// The native window's title ("bramblix — orbika.exe — 11:32", with the song's own title).
EMSCRIPTEN_KEEPALIVE const char* bramblix_title() {
  std::optional<int> order, row;
  if (g_record != nullptr) {
    order = pc::shared_load8(&g_record->seq);
    row = pc::shared_load8(&g_record->pos);
  }
  return hand_over(
      host::window_title(pc::one_process::running_program_name(), g_song_title, order, row));
}

// The song keys, as host::SongAction numbers them; the note to show for the key, or "".
EMSCRIPTEN_KEEPALIVE const char* bramblix_song_key(int action) {
  if (g_record == nullptr || action < 0 ||
      action > static_cast<int>(host::SongAction::kPreviousOrder)) {
    return "";
  }
  const auto note =
      bramblix::apply_song_action(static_cast<host::SongAction>(action), *g_record, g_mute);
  pc::announce_change();
  return hand_over(note.value_or(""));
}

// The sync overlay as the native window draws it: the panel at the scale the window would give
// it for `width` x `height`, at the top left of a buffer of that size in RGBA bytes (the rest
// transparent), from the record and the machine now. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* bramblix_overlay(int width, int height) {
  static std::vector<std::uint32_t> argb;
  static std::vector<std::uint8_t> rgba;
  argb.assign(static_cast<std::size_t>(width) * height, 0);
  overlay::SyncSnapshot snapshot;
  if (g_record != nullptr && g_core != nullptr) {
    snapshot.song = bramblix::song_state(*g_record, g_core->heard_speed(), g_core->heard_tempo());
  }
  snapshot.program = pc::one_process::running_program_name();
  snapshot.dac = pc::dac();
  snapshot.machine_ns = pc::machine_ns();
  snapshot.wall_ns = pc::detail::wall_ns() - g_started_wall_ns;
  snapshot.copies_per_second =
      g_copy_rate.update(pc::detail::shared().frame_copy_seq.load() / 2, snapshot.machine_ns);
  const int scale = overlay::panel_scale(width, height);
  overlay::draw_sync_overlay(snapshot, {argb.data(), std::min(width, overlay::kPanelWidth * scale),
                                        std::min(height, overlay::kPanelHeight * scale), width});
  rgba.resize(argb.size() * 4);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    rgba[4 * i] = static_cast<std::uint8_t>(argb[i] >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(argb[i]);
    rgba[4 * i + 3] = static_cast<std::uint8_t>(argb[i] >> 24);
  }
  return rgba.data();
}

// Pauses (1) or resumes (0) the machine: the song and the programs stand still together.
EMSCRIPTEN_KEEPALIVE void bramblix_pause(int on) {
  if (on) {
    pc::pause_machine();
  } else {
    pc::resume_machine();
  }
}

// Ends the show (the page restarts it with the visitor's files): every program leaves.
EMSCRIPTEN_KEEPALIVE void bramblix_switch_off() {
  pc::switch_off();
}

EMSCRIPTEN_KEEPALIVE int bramblix_paused() {
  return pc::machine_paused() ? 1 : 0;
}

// The DOS names of the programs linked in, one a line, for the page to place in the show's
// directory.
EMSCRIPTEN_KEEPALIVE const char* bramblix_programs() {
  bramblix_register_programs();
  std::string names;
  for (const std::string& name : pc::one_process::registered_programs()) names += name + "\n";
  return hand_over(names);
}

// The song's rehearsal, in the page's Worker: "" when it plays, otherwise why not.
EMSCRIPTEN_KEEPALIVE const char* bramblix_rehearse(const std::uint8_t* file, int size, int rate,
                                                   int stereo) {
  std::string why;
  const std::span<const std::uint8_t> bytes(file, static_cast<std::size_t>(size));
  if (const auto format = bramblix::check_song_format(bytes); !format.playable) {
    return hand_over(format.why);
  }
  return hand_over(bramblix::rehearse_song(bytes, rate, stereo != 0, why) ? "" : why);
}

}  // extern "C"
