// The host's side of the capture: a thread that takes each screen event from the machine's
// capture slot and writes it as an indexed PNG into the capture directory.
#pragma once

#include <string>

namespace host {

// Starts serving the slot of this process's machine (the programs then hand their events over).
void start_capture_server(const std::string& directory);
// Stops serving once the events already handed over are written.
void stop_capture_server();

}  // namespace host
