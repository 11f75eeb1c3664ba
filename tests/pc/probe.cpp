// A program of the test machine whose behaviour follows from the name it is started under
// (children get an empty command line): the process tests start it as NAME.exe.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/child_process.h"
#include "machine/machine_object.h"
#include "pc/pc.h"

namespace {
void note(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::app) << text << "\n";
}
}  // namespace

int main(int argc, char** argv) {
  pc::boot(argc, argv, {.help = "test probe"});
  const std::string me = pc::program_name();
  note("probe.log", me + " " + std::to_string(getpid()));
  if (me == "tree") {
    // Runs a child that never ends, and waits for it.
    pc::dos::exec("LEAF.EXE");
    return 3;
  }
  if (me == "leaf") {
    for (;;) pc::idle();
  }
  if (me == "waitkey") {
    // Waits for a key in one wait, then goes on into waits that do not end.
    pc::idle_until([] { return pc::console::key_pressed(); });
    for (;;) pc::delay(1000);
  }
  if (me == "waitbyte") {
    // Waits for a byte of the resident area to become non-zero, then goes on into waits that do
    // not end.
    const std::uint8_t* byte = pc::FarPtr{pc::kResidentSegment, 0x800}.host();
    pc::idle_until_moved(byte, 1, [byte] { return pc::shared_load8(byte) != 0; });
    for (;;) pc::delay(1000);
  }
  if (me == "caller") {
    // Calls the resident routine twice through the mailbox.
    pc::far_call(pc::FarPtr{pc::kResidentSegment, 0x40}, 7);
    pc::far_call(pc::FarPtr{pc::kResidentSegment, 0x40}, 9);
    return 0;
  }
  // Programs that poll the keyboard, with standard input a terminal: "raw" noted once its
  // mode has changed.
  if (me.starts_with("raw")) {
    pc::console::key_pressed();
    note("probe.log", me + "-raw " + std::to_string(getpid()));
  }
  if (me == "rawhang") {
    // Hangs and cannot be asked to end: only SIGKILL stops it. Left behind by a test that
    // failed before its host could kill it, it still goes once that host is gone.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigaddset(&term, SIGINT);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    const pid_t parent = getppid();
    while (getppid() == parent) usleep(1000);
    return 9;
  }
  if (me == "rawabort") std::abort();
  if (me == "rawtree") {
    pc::dos::exec("RAWLEAF.EXE");
    return 3;
  }
  if (me == "rawleaf") {
    for (;;) pc::idle();
  }
  if (me == "rawnest") {
    // The child puts the terminal back as the machine found it; the key poll here still works.
    pc::dos::exec("RAWQUICK.EXE");
    termios t{};
    tcgetattr(STDIN_FILENO, &t);
    return (t.c_lflag & ICANON) ? 4 : 0;
  }
  if (me == "spin") {
    // Computes for ever without asking the machine for anything.
    volatile unsigned n = 0;
    for (;;) n = n + 1;
  }
  if (me == "crashtree") {
    // Its child ends without leaving the machine's table; once reaped, its pid may be another
    // process's, so the table must not keep it.
    const auto pid = pc::dos::spawn("CRASHLEAF.EXE");
    if (!pid) return 7;
    pc::dos::wait_for(*pid);
    for (const auto& slot : pc::detail::shared().pids) {
      if (slot.load() == *pid) return 6;
    }
    return 0;
  }
  if (me == "crashleaf") std::_Exit(0);  // no exit handlers, as after a crash
  if (me == "drawer") {
    // Enters mode 13h and leaves it: one screen event, then its exit status.
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, &r, &r);
    r.x.ax = 0x0003;
    pc::int86(0x10, &r, &r);
    return 6;
  }
  if (me == "exit5") return 5;
  if (me == "fds") {
    // Where its standard descriptors lead, and the machine's descriptor it hands on.
    std::ofstream out("fds.txt");
    for (int fd = 0; fd < 3; ++fd) {
      std::error_code ec;
      const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
      out << (ec ? std::string("closed") : target.string()) << "\n";
    }
    const char* machine_fd = std::getenv("BRAMBLIX_MACHINE_FD");
    out << (machine_fd ? machine_fd : "none") << "\n";
    return 0;
  }
  return 0;
}
