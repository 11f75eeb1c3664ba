// The decoder's child process: what it writes comes back, and however it ends badly (its own
// failure, a crash, an abort, a loop that does not end) the caller gets a reason and goes on.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "run_in_child.h"

namespace {

using picture::run_in_child;

TEST(RunInChild, WhatTheChildWritesComesBack) {
  const auto outcome = run_in_child(4, 10, [](std::uint8_t* out) {
    std::memcpy(out, "abcd", 4);
    return std::string();
  });
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(std::string(outcome.bytes.begin(), outcome.bytes.end()), "abcd");
}

TEST(RunInChild, EveryBadEndIsAReasonForTheCaller) {
  const struct {
    const char* what;
    std::function<std::string(std::uint8_t*)> work;
    bool crashed;
    const char* failure;  // part of the reason, when known
  } cases[] = {
      {"the work's own failure", [](std::uint8_t*) { return std::string("bad zlib"); }, false,
       "bad zlib"},
      {"abort", [](std::uint8_t*) -> std::string { std::abort(); }, true, "Abort"},
      {"segmentation fault",
       [](std::uint8_t*) -> std::string {
         std::raise(SIGSEGV);
         return "x";
       },
       true, nullptr},
      {"no end",
       [](std::uint8_t*) -> std::string {
         for (;;) pause();
       },
       true, "too long"},
  };
  for (const auto& c : cases) {
    const auto outcome = run_in_child(16, 1, c.work);
    EXPECT_FALSE(outcome.ok) << c.what;
    EXPECT_TRUE(outcome.bytes.empty()) << c.what;
    EXPECT_EQ(outcome.crashed, c.crashed) << c.what;
    EXPECT_FALSE(outcome.failure.empty()) << c.what;
    if (c.failure) {
      EXPECT_NE(outcome.failure.find(c.failure), std::string::npos) << outcome.failure;
    }
  }
}

// Whether `pid` has ended: gone, or a zombie no one has reaped yet.
bool ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string skip, state;
  return !(stat >> skip >> skip >> state) || state == "Z";
}

// A converter killed outright takes its decoding child with it at once.
TEST(RunInChild, TheChildEndsWithItsParent) {
  auto* worker = static_cast<std::atomic<pid_t>*>(mmap(nullptr, sizeof(std::atomic<pid_t>),
                                                       PROT_READ | PROT_WRITE,
                                                       MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(worker, MAP_FAILED);
  new (worker) std::atomic<pid_t>(0);
  const pid_t parent = fork();
  if (parent == 0) {
    run_in_child(16, 60, [worker](std::uint8_t*) -> std::string {
      worker->store(getpid());
      for (;;) pause();
    });
    _exit(0);
  }
  while (worker->load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(parent, SIGKILL);
  ASSERT_EQ(waitpid(parent, nullptr, 0), parent);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (!ended(worker->load()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(ended(worker->load()));
  if (!ended(worker->load())) kill(worker->load(), SIGKILL);
  munmap(worker, sizeof(std::atomic<pid_t>));
}

}  // namespace
