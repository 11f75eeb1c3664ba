// What the host process checks before anything else.
#include <cstdio>
#include <cstdlib>

#include "host/host.h"
#include "machine/machine_object.h"
#include "process/standard_descriptors.h"

namespace host {

bool may_start() {
  pc::detail::open_standard_descriptors();
  if (std::getenv(pc::detail::kMachineFdVariable) == nullptr) return true;
  // Started by a program of a running machine (a show that names bramblix after /sh:): this
  // player would run the same show again under itself, and that one another, without end.
  std::fprintf(stderr,
               "bramblix: will not run under a program of a show that is already playing (%s is "
               "set); start it on its own\n",
               pc::detail::kMachineFdVariable);
  return false;
}

}  // namespace host
