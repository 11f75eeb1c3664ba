/*
 * Confines a child process that plays a song and turns the way it ended into a verdict.
 * limit_check_child must run before enter_check_sandbox: the filter does not allow prctl, and an
 * unprivileged process needs no_new_privs set before it may load one. The signals these limits and
 * the filter raise are the ones describe_signal puts into words.
 */
#include "song_check_child.h"

#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro, Clang answers through __has_feature; the test is nested because a
// compiler without __has_feature could not parse it in one condition.
#define BRAMBLIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAMBLIX_ASAN 1
#endif
#endif

namespace bramblix {

namespace {

void limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit l{soft, hard};
  setrlimit(resource, &l);
}

// Spelled out rather than with SCMP_A0, whose compound literal is not C++.
scmp_arg_cmp argument_is(unsigned arg, scmp_datum_t value) {
  scmp_arg_cmp cmp{};
  cmp.arg = arg;
  cmp.op = SCMP_CMP_EQ;
  cmp.datum_a = value;
  return cmp;
}

std::string describe_signal(int sig) {
  switch (sig) {
    case SIGXCPU:
    case SIGKILL:
      return "the module library takes too long on it (damaged?)";
    case SIGSYS:
      return "the module library tried to reach outside the song while playing it (damaged?)";
    default:
      return std::string("the module library crashes on it (") + strsignal(sig) +
             "; damaged or cut short?)";
  }
}

}  // namespace

void limit_check_child(rlim_t cpu_soft, rlim_t cpu_hard) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  prctl(PR_SET_DUMPABLE, 0);
  limit(RLIMIT_CORE, 0, 0);
  // Stops regular files from growing; a pipe or socket can still be written to, so an answer sent
  // that way gets through.
  limit(RLIMIT_FSIZE, 0, 0);
  // The soft limit raises SIGXCPU and the hard one SIGKILL; both end in the same "takes too long"
  // message.
  limit(RLIMIT_CPU, cpu_soft, cpu_hard);
#ifndef BRAMBLIX_ASAN
  limit(RLIMIT_AS, rlim_t{2} << 30, rlim_t{2} << 30);  // the sanitizer reserves far more
#endif
  // A crash must end the child with its signal, whatever handlers the parent had.
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(sig, SIG_DFL);
}

bool enter_check_sandbox(int answer_fd, int request_fd) {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
  if (filter == nullptr) return false;
  bool ok = true;
  // tgkill and the signal calls let abort() raise SIGABRT, so a failed assertion is reported as a
  // crash and not as a forbidden call.
  for (int call :
       {SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect),
        SCMP_SYS(madvise), SCMP_SYS(futex), SCMP_SYS(exit), SCMP_SYS(exit_group),
        SCMP_SYS(rt_sigreturn), SCMP_SYS(rt_sigprocmask), SCMP_SYS(clock_gettime), SCMP_SYS(getpid),
        SCMP_SYS(gettid), SCMP_SYS(sigaltstack), SCMP_SYS(sched_yield), SCMP_SYS(tgkill)}) {
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
  }
  const scmp_arg_cmp to_answer = argument_is(0, static_cast<scmp_datum_t>(answer_fd));
  ok = ok && seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, &to_answer) == 0;
  if (request_fd >= 0) {
    const scmp_arg_cmp from_request = argument_is(0, static_cast<scmp_datum_t>(request_fd));
    ok =
        ok && seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, SCMP_SYS(read), 1, &from_request) == 0;
    // Its own CPU limit only (pid 0 is the caller).
    const scmp_arg_cmp own_cpu[] = {argument_is(0, 0), argument_is(1, RLIMIT_CPU)};
    // Both comparisons must match: a call for pid 0 and RLIMIT_CPU passes, one for another
    // resource kills the child.
    ok = ok && seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, own_cpu) == 0;
  }
  ok = ok && seccomp_load(filter) == 0;
  // Frees only the library's description; a loaded filter stays in the kernel for the life of the
  // process.
  seccomp_release(filter);
  return ok;
}

// `late` is tested first, so the wait status no longer matters then. Otherwise exit 0 means
// playable and exit 1 with a reason gives that reason; exit 1 without one, or exit 2, falls
// through to the sandbox message.
SongPreflight verdict_of_child(int wait_status, bool late, const std::string& why) {
  if (late) return {false, describe_signal(SIGKILL)};
  if (WIFSIGNALED(wait_status)) return {false, describe_signal(WTERMSIG(wait_status))};
  if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) return {true, {}};
  if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 1 && !why.empty()) {
    return {false, why};
  }
  return {false, "cannot check it: the sandbox could not be set up"};
}

}  // namespace bramblix
