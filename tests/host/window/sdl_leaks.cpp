// Leaks that are not the presenter's: libdbus (which SDL's video opens for the desktop's
// services) keeps allocations to the end of the process, and Mesa's DRI drivers lose a few bytes
// per X connection. LeakSanitizer reads these suppressions at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:_dri.so\n";
}
