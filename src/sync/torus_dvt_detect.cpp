/*
 * Runs the install check through local copies; a failure clears DVTFound but leaves the addresses
 * from the last success.
 */
#include "install_check.h"
#include "torus_record.h"

namespace TorusDVT {

bool DVT_Detect() {
  pc::FarPtr app_id = DVTAppIdFound;
  pc::FarPtr info = DVTInfo;
  if (!dvt_detail::install_check(app_id, info)) {
    DVTFound = false;
    return false;
  }
  DVTAppIdFound = app_id;
  DVTInfo = info;
  DVTEntry = dvt_detail::load_far_pointer(Record()->entryPoint);
  DVTFound = true;
  return true;
}

}  // namespace TorusDVT
