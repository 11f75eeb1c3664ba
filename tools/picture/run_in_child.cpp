#include "run_in_child.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace picture {
namespace {

constexpr std::size_t kReasonBytes = 256;

// Anonymous memory shared with a forked child.
class SharedBlock {
 public:
  explicit SharedBlock(std::size_t size) : size_(size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    data_ = p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
  }
  ~SharedBlock() {
    if (data_) munmap(data_, size_);
  }
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;
  std::uint8_t* data() const { return data_; }

 private:
  std::size_t size_;
  std::uint8_t* data_;
};

}  // namespace

ChildOutcome run_in_child(std::size_t size, unsigned seconds,
                          const std::function<std::string(std::uint8_t* out)>& work) {
  ChildOutcome outcome;
  // The work's bytes, then room for its reason (zeroed: an empty reason on a failed exit
  // means the child never got to say one).
  SharedBlock shared(size + kReasonBytes);
  if (!shared.data()) {
    outcome.failure = "not enough memory";
    return outcome;
  }
  char* reason = reinterpret_cast<char*>(shared.data() + size);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    outcome.failure = std::strerror(errno);
    return outcome;
  }
  if (child == 0) {
    // Ends with this process however that ends (a kill included): the work is for it alone. A
    // parent gone before this took hold is seen at once.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    alarm(seconds);
    const std::string why = work(shared.data());
    std::strncpy(reason, why.c_str(), kReasonBytes - 1);
    _exit(why.empty() ? 0 : 1);
  }

  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    outcome.ok = true;
    outcome.bytes.assign(shared.data(), shared.data() + size);
  } else if (WIFEXITED(status) && reason[0] != '\0') {
    outcome.failure.assign(reason, strnlen(reason, kReasonBytes));
  } else {
    outcome.crashed = true;
    outcome.failure = !WIFSIGNALED(status)          ? "it ended without a word"
                      : WTERMSIG(status) == SIGALRM ? "it ran for too long"
                                                    : strsignal(WTERMSIG(status));
  }
  return outcome;
}

}  // namespace picture
