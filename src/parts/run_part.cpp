/*
 * Runs an effect from set-up to the final screen. For each frame, RunPart gets the song position,
 * lets SongFollower turn it into a moment or end the loop, has the effect draw into a far buffer,
 * then copies that to video memory and loads the palette if it changed. Without a player the
 * follower works from frame numbers and machine time instead.
 */
#include "parts/run_part.h"

#include <cstdio>
#include <cstring>

#include "gfx/mcganew.h"
#include "pc/pc.h"
#include "sync/cdvt.h"

namespace parts {

namespace {

SongPosition HeardPosition() {
  const TDVTInfo* record = CDVT::Record();
  return {pc::shared_load8(&record->seq), pc::shared_load8(&record->pos)};
}

constexpr std::uint8_t kMode13h = 0x13;

// The BIOS video mode (interrupt 10h, AH = 0Fh).
std::uint8_t VideoMode() {
  pc::REGS regs{};
  regs.h.ah = 0x0F;
  pc::int86(0x10, &regs, &regs);
  return regs.h.al;
}

// setpalette256 is given a far address, so the palette is copied into a LocalBytes block first.
void LoadPalette(const Palette& palette) {
  pc::LocalBytes table(static_cast<std::uint16_t>(palette.size()));
  std::memcpy(table.data(), palette.data(), palette.size());
  MCGANEW::setpalette256(table.far());
}

}  // namespace

PartRun RunPart(Effect& effect, const PartPlan& plan) {
  PartRun run;
  const pc::FarPtr buffer = pc::farmalloc(kScreenBytes);
  // Checked before any mode is set, so a failed run leaves the video mode as it was.
  if (buffer.is_null()) {
    std::fprintf(stderr, "%s: not enough memory for its 64000-byte screen buffer\n", plan.name);
    run.exit_code = 203;
    return run;
  }
  const bool player = CDVT::DVT_Init() == 1 && !CDVT::DVTInfo.is_null();

  if (plan.continue_screen && VideoMode() == kMode13h) {
    pc::block_copy(buffer, MCGANEW::VGAptr, kScreenBytes);
  } else if (plan.continue_screen) {
    MCGANEW::start_MCGA();
    pc::block_fill(buffer, 0, kScreenBytes);
    effect.MakeStartScreen(buffer.host());
    if (effect.TakePaletteChange()) LoadPalette(effect.palette());
    pc::block_copy(MCGANEW::VGAptr, buffer, kScreenBytes);
  } else {
    MCGANEW::start_MCGA();
    pc::block_fill(buffer, 0, kScreenBytes);
  }
  effect.Begin(buffer.host());

  SongFollower follower(plan.end);
  const std::int64_t start_ns = pc::machine_ns();
  SongMoment moment;
  while (!pc::switched_off()) {
    const SongPosition now = player ? HeardPosition() : SongPosition{};
    // One call per frame drawn, numbered by run.frames, because each call moves song time on by at
    // least one.
    if (!follower.Next(run.frames, player, now, pc::machine_ns() - start_ns, moment)) break;
    effect.Draw(moment, buffer.host());
    // The copy waits for the retrace; the palette follows in the same blanking interval.
    MCGANEW::CopyScreen(buffer);
    if (effect.TakePaletteChange()) LoadPalette(effect.palette());
    ++run.frames;
  }

  if (plan.continue_screen) {
    // End on black: an empty screen with a black palette.
    pc::block_fill(buffer, 0, kScreenBytes);
    if (!pc::switched_off()) MCGANEW::CopyScreen(buffer);
    // Skipped if the effect has already faded to black.
    if (effect.palette() != Palette{}) LoadPalette(Palette{});
  } else {
    MCGANEW::finish_MCGA();
  }
  pc::farfree(buffer);
  return run;
}

}  // namespace parts
