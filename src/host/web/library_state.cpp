// What the programs' libraries keep in globals, where more than one program of the show links
// the library: in one process every program would otherwise share it. The sync client's state
// is each program's own (RUNDALE's and its parts', ORBIKA's), as in programs of their own.
#include "pc/one_process.h"
#include "sync/cdvt.h"
#include "sync/torus_dvt.h"
#include "web_host.h"

namespace web {

void register_library_state() {
  using pc::one_process::register_program_state;
  register_program_state(&CDVT::DVTInfo, sizeof CDVT::DVTInfo);
  register_program_state(&CDVT::DVTAppIdFound, sizeof CDVT::DVTAppIdFound);
  register_program_state(&TorusDVT::DVTFound, sizeof TorusDVT::DVTFound);
  register_program_state(&TorusDVT::DVTInfo, sizeof TorusDVT::DVTInfo);
  register_program_state(&TorusDVT::DVTAppIdFound, sizeof TorusDVT::DVTAppIdFound);
  register_program_state(&TorusDVT::DVTEntry, sizeof TorusDVT::DVTEntry);
}

}  // namespace web
