// What the host process checks before anything else.
#include <cstdio>
#include <cstdlib>

#include "machine/machine_object.h"
#include "pc/host.h"
#include "process/standard_descriptors.h"

namespace pc {

bool host_may_start() {
  detail::open_standard_descriptors();
  if (std::getenv(detail::kMachineFdVariable) == nullptr) return true;
  // Started by a program of a running machine (a show that names bramblix after /sh:): this
  // player would run the same show again under itself, and that one another, without end.
  std::fprintf(stderr,
               "bramblix: will not run under a program of a show that is already playing (%s is "
               "set); start it on its own\n",
               detail::kMachineFdVariable);
  return false;
}

}  // namespace pc
