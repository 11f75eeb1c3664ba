// The process that creates a machine: it joins it first, writes its capture, starts its programs.
#include "capture_server.h"
#include "dos/child_process.h"
#include "host/host.h"
#include "machine/machine_object.h"
#include "process/exit_handlers.h"
#include "process/process_table.h"

namespace host {

void create_machine(const pc::Options& opts, const std::string& name) {
  // Without a display the host simply opens no window; `headless` keeps the user's choice,
  // which also decides whether the player opens an audio device.
  pc::detail::machine().program_name = name;  // its failure lines name it
  pc::detail::create_shared(opts);
  pc::detail::publish_machine();
  pc::detail::register_process(false);  // its own threads present and play; they run no program
  pc::detail::install_exit_handlers();
  if (!pc::options().capture_dir.empty()) start_capture_server(pc::options().capture_dir);
}

std::optional<pid_t> spawn_program(const std::string& dos_name) {
  return pc::dos::spawn(dos_name);
}

}  // namespace host
