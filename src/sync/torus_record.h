// The record as the torus-side port sees it: through DVTInfo, valid while DVTFound is true.
#pragma once

#include "sync/torus_dvt.h"

namespace TorusDVT {
inline TDVTInfo* Record() {
  return pc::far_as<TDVTInfo>(DVTInfo);
}
}  // namespace TorusDVT
