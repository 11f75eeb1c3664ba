// The decoder's child process: what it writes comes back, and however it ends badly (its own
// failure, a crash, an abort, a loop that does not end) the caller gets a reason and goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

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

}  // namespace
