// The resident routine runs on the caller's thread: every program of the machine is in the
// process that installed it.
#include "machine/machine_object.h"
#include "pc/regs.h"

namespace pc {

namespace {

FarRoutine g_routine;

std::uint32_t pack(FarPtr p) {
  return static_cast<std::uint32_t>(p.seg) << 16 | p.off;
}

}  // namespace

void install_far_routine(FarPtr entry, FarRoutine routine) {
  g_routine = std::move(routine);
  detail::shared().routine_address.store(pack(entry));
  detail::shared().routine_installed.store(1);
}

void remove_far_routine() {
  detail::shared().routine_installed.store(0);
  g_routine = {};
}

void far_call(FarPtr entry, std::uint16_t word) {
  auto& s = detail::shared();
  if (!s.routine_installed.load() || s.routine_address.load() != pack(entry) || !g_routine) return;
  g_routine(word);
}

}  // namespace pc
