/*
 * Holds the state shared by the torus client's operations, initially without a player.
 */
#include "sync/torus_dvt.h"

namespace TorusDVT {

bool DVTFound = false;
pc::FarPtr DVTInfo{};
pc::FarPtr DVTAppIdFound{};
pc::FarPtr DVTEntry{};

}  // namespace TorusDVT
