// The keys of the host's window (or of the page that shows the machine), a line each, for --help.
#pragma once

namespace host {

const char* window_keys_help();

}  // namespace host
