// The host asleep on a still machine: a program in one wait stands still, and the bell wakes
// the host once the program goes on, not before.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "going_on_bell.h"
#include "host/host.h"
#include "machine/machine_object.h"
#include "machine/stillness.h"
#include "pc/pc.h"
#include "probe_directory.h"

namespace {

using HostBell = test_support::WithProbes;

enum StillOutcome {
  kNeverStill = 10,
  kStoppedStanding,
  kNoRing,
  kRang,
  kWokenForNothing,
  kNoWatch
};

// Runs `program` under a headless host in a process of its own until the program has joined
// the machine and stands still (else kNeverStill), then `then(child)` there; its outcome.
template <class Then>
int when_still(const std::string& program, Then then) {
  const pid_t host = fork();
  if (host == 0) {
    using namespace pc::detail;
    host::create_machine({.headless = true}, "host");
    const auto child = host::spawn_program(program);
    if (!child) _exit(99);
    // Once the child has joined the machine (before, only the host is in its table).
    auto joined = [&] {
      for (const auto& slot : shared().pids) {
        if (slot.load() == *child) return true;
      }
      return false;
    };
    bool still = false;
    for (int i = 0; i < 300 && !still; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      still = joined() && programs_still();
    }
    const int outcome = still ? then(*child) : kNeverStill;
    kill(*child, SIGKILL);
    int status = 0;
    waitpid(*child, &status, 0);
    _exit(outcome);
  }
  int status = 0;
  waitpid(host, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sleeps until the bell rings (within 10 s): kRang, or kNoRing.
StillOutcome rang(host::GoingOnBell& bell) {
  pollfd ring{bell.fd(), POLLIN, 0};
  const bool rang = poll(&ring, 1, 10'000) == 1;
  pc::detail::wake_up();
  return rang ? kRang : kNoRing;
}

// A program in one wait stands still however often the wait looks again; a busy one never does.
// A host asleep on the machine is woken by the bell once the waiting program goes on.
TEST_F(HostBell, AWaitingProgramStandsStillAndRingsTheBellWhenItGoesOn) {
  install_probe("waitkey.exe");
  install_probe("spin.exe");
  auto give_key = [](pid_t) -> int {
    using namespace pc::detail;
    // Longer than the wait's looks at the terminal (every 40 ms).
    const std::uint32_t since = goings_on();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!programs_still() || goings_on() != since) return kStoppedStanding;
    host::GoingOnBell bell;
    if (!fall_asleep(since)) return kStoppedStanding;
    shared().keys_waiting.fetch_add(1);
    pc::announce_change();
    return rang(bell);
  };
  EXPECT_EQ(when_still("waitkey.exe", give_key), kRang);
  EXPECT_EQ(when_still("spin.exe", give_key), kNeverStill);
}

// A loop waiting for a byte of the resident area sleeps through changes that leave the byte as
// it was: the announcer never rings its watch (the futex word it sleeps on), so it cannot wake.
// It goes on once the byte moves.
TEST_F(HostBell, AWaitForABytesMoveSleepsThroughOtherChanges) {
  install_probe("waitbyte.exe");
  const int outcome = when_still("waitbyte.exe", [](pid_t child) -> int {
    using namespace pc::detail;
    const std::uint32_t since = goings_on();
    const ByteWatch* watch = nullptr;
    for (const ByteWatch& w : shared().byte_watches) {
      if (w.owner.load() == child) watch = &w;
    }
    if (watch == nullptr) return kNoWatch;
    const std::uint32_t rings = watch->wake.load();
    for (int i = 0; i < 20; ++i) pc::announce_change();
    if (watch->wake.load() != rings || goings_on() != since) return kWokenForNothing;
    host::GoingOnBell bell;
    if (!fall_asleep(since)) return kStoppedStanding;
    pc::shared_store8(pc::FarPtr{pc::kResidentSegment, 0x800}.host(), 1);
    pc::announce_change();
    return rang(bell);
  });
  EXPECT_EQ(outcome, kRang);
}

}  // namespace
