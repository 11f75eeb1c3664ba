// GoogleTest fixtures around the in-process test machine (pc/testing.h). Its machine is always
// headless: no window, no audio device.
#pragma once

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/testing.h"

namespace test_machine {

// A fresh machine for each test.
class MachineTest : public ::testing::Test {
 protected:
  explicit MachineTest(pc::Options options = {}) : options_(options) { options_.headless = true; }
  void SetUp() override { pc::test::start_machine(options_); }
  void TearDown() override { pc::test::stop_machine(); }

 private:
  pc::Options options_;
};

// One machine for all tests of a suite.
class SuiteMachineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pc::test::start_machine(); }
  static void TearDownTestSuite() { pc::test::stop_machine(); }
};

}  // namespace test_machine
