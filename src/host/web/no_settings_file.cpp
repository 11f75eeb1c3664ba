// The browser build reads no settings file: the page has none, and the Node build runs the show
// as the command line says (as the shows under test do), whatever the user's settings.
#include "settings.h"

namespace bramblix {

Settings read_settings(const std::string&, std::vector<std::string>&) {
  return {};
}

}  // namespace bramblix
