// GoogleTest fixtures around the in-process test machine.
#pragma once

#include <gtest/gtest.h>

#include "test_machine.h"

namespace test_machine {

// A fresh machine for each test.
class MachineTest : public ::testing::Test {
 protected:
  explicit MachineTest(const MachineSetup& setup = {}) : setup_(setup) {}
  void SetUp() override { Start(setup_); }
  void TearDown() override { Stop(); }

 private:
  MachineSetup setup_;
};

// One machine for all tests of a suite.
class SuiteMachineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Start(); }
  static void TearDownTestSuite() { Stop(); }
};

}  // namespace test_machine
