// Which bytes of a piece of memory some code writes, in the order it writes them: the pages are
// made read-only, so each write faults; the fault is noted and the writing instruction stepped
// once with the pages writable, then they are read-only again for the next. x86-64 Linux only.
#pragma once

#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sync_test {

#if defined(__x86_64__) && defined(__linux__)
inline constexpr bool kCanTraceWrites = true;

namespace write_order_detail {
inline std::uintptr_t g_first = 0, g_pages = 0, g_length = 0;
inline std::uintptr_t g_written[64];
inline int g_count = 0;
constexpr unsigned long long kTrapFlag = 0x100;

inline void protect(int access) {
  mprotect(reinterpret_cast<void*>(g_pages), g_length, access);
}
inline void on_fault(int, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (at < g_pages || at >= g_pages + g_length) {
    signal(SIGSEGV, SIG_DFL);  // a fault of its own: the code crashes as it would have
    return;
  }
  if (g_count < 64) g_written[g_count++] = at;
  protect(PROT_READ | PROT_WRITE);
  static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EFL] |= kTrapFlag;
}
inline void on_step(int, siginfo_t*, void* context) {
  static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EFL] &= ~kTrapFlag;
  protect(PROT_READ);
}
}  // namespace write_order_detail

// The offsets from `first`, within `length` bytes, that `code` writes, one entry a write. No
// other thread may write those pages meanwhile.
inline std::vector<std::ptrdiff_t> WriteOrder(void* first, std::size_t length,
                                              const std::function<void()>& code) {
  using namespace write_order_detail;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  g_first = reinterpret_cast<std::uintptr_t>(first);
  g_pages = g_first / page * page;
  g_length = (g_first + length - g_pages + page - 1) / page * page;
  g_count = 0;
  struct sigaction fault {
  }, step{}, old_fault{}, old_step{};
  fault.sa_sigaction = on_fault;
  fault.sa_flags = SA_SIGINFO;
  sigemptyset(&fault.sa_mask);
  step.sa_sigaction = on_step;
  step.sa_flags = SA_SIGINFO;
  sigemptyset(&step.sa_mask);
  sigaction(SIGSEGV, &fault, &old_fault);
  sigaction(SIGTRAP, &step, &old_step);
  protect(PROT_READ);
  code();
  protect(PROT_READ | PROT_WRITE);
  sigaction(SIGSEGV, &old_fault, nullptr);
  sigaction(SIGTRAP, &old_step, nullptr);
  std::vector<std::ptrdiff_t> offsets;
  for (int i = 0; i < g_count; ++i) {
    const auto at = static_cast<std::ptrdiff_t>(g_written[i] - g_first);
    if (at >= 0 && static_cast<std::size_t>(at) < length) offsets.push_back(at);
  }
  return offsets;
}
#else
inline constexpr bool kCanTraceWrites = false;
inline std::vector<std::ptrdiff_t> WriteOrder(void*, std::size_t, const std::function<void()>&) {
  return {};
}
#endif

}  // namespace sync_test
