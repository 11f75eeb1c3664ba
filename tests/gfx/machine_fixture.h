// An in-process machine for each test: memory, BIOS, ports and clock as a program sees them.
#pragma once

#include <gtest/gtest.h>

#include "pc/testing.h"

class MachineTest : public ::testing::Test {
 protected:
  explicit MachineTest(double speed = 1.0) : speed_(speed) {}
  void SetUp() override {
    pc::Options options;
    options.headless = true;
    options.speed = speed_;
    pc::test::start_machine(options);
  }
  void TearDown() override { pc::test::stop_machine(); }

 private:
  double speed_;
};
