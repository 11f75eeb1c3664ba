#include "player/song.h"

#include <xmp.h>

#include <algorithm>

namespace player {

// libxmp's effect number for "set panning", which is what 8xx would otherwise do.
constexpr unsigned char kXmpSetPan = 0x08;

struct Song::Context {
  xmp_context ctx = xmp_create_context();
  bool loaded = false;
  // The module as libxmp holds it, looked up once it is loaded (valid until it is released).
  const xmp_module* mod = nullptr;
  ~Context() {
    if (loaded) {
      xmp_end_player(ctx);
      xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
  }
};

namespace {

// Markers are sync points, never sound: take every 8xx out of the mixer's copy of the patterns.
void silence_markers(xmp_module* mod) {
  for (int t = 0; t < mod->trk; ++t) {
    xmp_track* track = mod->xxt[t];
    if (track == nullptr) continue;
    for (int r = 0; r < track->rows; ++r) {
      xmp_event& e = track->event[r];
      if (e.fxt == kXmpSetPan) e.fxt = e.fxp = 0;
      if (e.f2t == kXmpSetPan) e.f2t = e.f2p = 0;
    }
  }
}

}  // namespace

std::unique_ptr<Song> Song::load(std::span<const std::uint8_t> file, int rate, bool stereo,
                                 std::string& why) {
  std::unique_ptr<Song> song(new Song);
  song->xmp_ = std::make_unique<Context>();
  if (song->xmp_->ctx == nullptr) {
    why = "the mixer could not start";
    return nullptr;
  }
  const int rc =
      xmp_load_module_from_memory(song->xmp_->ctx, file.data(), static_cast<long>(file.size()));
  if (rc != 0) {
    why = rc == -XMP_ERROR_FORMAT ? "not a module format the mixer knows"
                                  : "the module could not be loaded (damaged or cut short)";
    return nullptr;
  }
  song->xmp_->loaded = true;
  xmp_module_info info{};
  xmp_get_module_info(song->xmp_->ctx, &info);
  if (info.mod == nullptr || info.mod->len == 0) {
    why = "the song has no positions to play";
    return nullptr;
  }
  song->xmp_->mod = info.mod;
  song->markers_ = MarkerTable::scan(file);
  if (song->markers_.is_mod()) silence_markers(info.mod);
  song->rate_ = rate;
  song->stereo_ = stereo;
  if (!song->start_player()) {
    why = "the mixer cannot play it at " + std::to_string(rate) + " Hz";
    return nullptr;
  }
  return song;
}

Song::~Song() = default;

bool Song::start_player() {
  if (xmp_start_player(xmp_->ctx, rate_, stereo_ ? 0 : XMP_FORMAT_MONO) != 0) return false;
  xmp_set_player(xmp_->ctx, XMP_PLAYER_VOLUME, volume_);
  xmp_set_player(xmp_->ctx, XMP_PLAYER_MIX, separation_);
  if (!mixing_) set_mixing(false);  // starting the player unmutes every channel
  return true;
}

void Song::set_mixing(bool on) {
  mixing_ = on;
  for (int c = 0; c < module_channels(); ++c) xmp_channel_mute(xmp_->ctx, c, on ? 0 : 1);
}

Song::Tick Song::render_tick() {
  xmp_play_frame(xmp_->ctx);
  xmp_frame_info fi{};
  xmp_get_frame_info(xmp_->ctx, &fi);
  Tick tick;
  tick.order = fi.pos;
  tick.row = fi.row;
  tick.frame = fi.frame;
  tick.speed = fi.speed;
  tick.tempo = fi.bpm;
  tick.loops = fi.loop_count;
  tick.samples = {static_cast<const std::int16_t*>(fi.buffer),
                  static_cast<std::size_t>(fi.buffer_size) / sizeof(std::int16_t)};
  return tick;
}

void Song::restart() {
  xmp_end_player(xmp_->ctx);
  // The rate and channels the player started with at load time: it starts again with them.
  [[maybe_unused]] const bool started = start_player();
}

bool Song::restart_at(int order) {
  restart();
  if (order == 0) return true;
  if (!has_order(order)) return false;
  // Played muted up to there, without mixing: only where the song stands matters.
  const bool was_mixing = mixing_;
  set_mixing(false);
  xmp_frame_info fi{};
  bool reached = false;
  while (!reached) {
    xmp_play_frame(xmp_->ctx);
    xmp_get_frame_info(xmp_->ctx, &fi);
    if (fi.loop_count > 0) break;
    reached = fi.pos == order && fi.row == 0 && fi.frame == 0;
  }
  set_mixing(was_mixing);
  if (!reached) {
    restart();
    return false;
  }
  // The tick just played is the order's first: play it again as the next one.
  xmp_set_position(xmp_->ctx, order);
  xmp_set_row(xmp_->ctx, 0);
  return true;
}

bool Song::has_order(int order) const {
  if (order < 0 || order >= length()) return false;
  // Some formats keep skip and end markers in the order list; they name no pattern to play.
  return xmp_->mod->xxo[order] < xmp_->mod->pat;
}

bool Song::jump(int order, int row) {
  if (!has_order(order)) return false;
  const xmp_pattern* pattern = xmp_->mod->xxp[xmp_->mod->xxo[order]];
  const int last_row = pattern != nullptr ? pattern->rows - 1 : 0;
  xmp_set_position(xmp_->ctx, order);
  // Also for row 0: a position that is already the current order moves nothing by itself.
  xmp_set_row(xmp_->ctx, std::clamp(row, 0, last_row));
  return true;
}

void Song::set_volume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  xmp_set_player(xmp_->ctx, XMP_PLAYER_VOLUME, volume_);
}

void Song::set_separation(int percent) {
  separation_ = std::clamp(percent, 0, 100);
  xmp_set_player(xmp_->ctx, XMP_PLAYER_MIX, separation_);
}

int Song::module_channels() const {
  return xmp_->mod->chn;
}

int Song::length() const {
  return xmp_->mod->len;
}

int Song::rows_at(int order) const {
  if (order < 0 || order >= length()) return 0;
  const xmp_module* mod = xmp_->mod;
  const int pattern_index = mod->xxo[order];
  if (pattern_index >= mod->pat || mod->xxp[pattern_index] == nullptr) return 0;
  return mod->xxp[pattern_index]->rows;
}

}  // namespace player
