// The two torus programs, ORBIKA and spinring, draw their frames the same way from different
// scenes: one suite of frame tests, instantiated by each program's test with its own case
// (each program is built against its own renderer, so each has a test binary of its own).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "machine_test.h"
#include "pc/memory.h"
#include "pc/random.h"
#include "render/render.h"

namespace torus_test {

struct TorusPart {
  std::string name;  // also the golden pictures': NAME-frame-000, NAME-frame-099
  void (*build_scene)();
  void (*init_display)();
  void (*draw_frame)();
  int face_count, last_torus, last_ring;  // the scene's faces (debris after last_ring)
  std::array<int, 3> step;                // what a frame adds to each angle
  int period;                             // the angles' table size: they repeat after it
  int draws;                              // pc::Random draws a frame (debris colours)
  int highest_colour;                     // drawn below 255: ramps, and the debris reds
};

[[maybe_unused]] inline void PrintTo(const TorusPart& part, std::ostream* os) {
  *os << part.name;
}

// A fresh machine with the program's heap and the random generator at 0.
class TorusPartMachine : public test_machine::MachineTest {
 protected:
  TorusPartMachine() : MachineTest({.unpaced = true}) {}
  void SetUp() override {
    MachineTest::SetUp();
    pc::set_heap_size(65536);  // the programs' own request
    pc::set_random_state(0);
  }

  static std::array<int, 3> Angles() {
    return {Renderer::AngleX, Renderer::AngleY, Renderer::AngleZ};
  }
};

class TorusPartTest : public TorusPartMachine, public ::testing::WithParamInterface<TorusPart> {};

}  // namespace torus_test
