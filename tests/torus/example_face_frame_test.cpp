/*
 * Checks the drawing of a single quad, pixel by pixel, against frames worked out by hand. The
 * fixture puts one face in the model table, dirties the frame buffer and runs the clear, project
 * and sort pass. Each test then draws that face, shaded or flat, and compares the whole 320 by 200
 * buffer with an expected frame. The buffer is allocated after the machine starts and freed before
 * it is torn down.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine_test.h"
#include "pc/memory.h"
#include "render/render.h"
#include "torus/torus_frame.h"

namespace {

using Frame = std::vector<std::uint8_t>;

// Paints the fixture's rows, section by section, onto a frame of zeros.
Frame ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TORUS_FIXTURE_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  Frame frame(64000, 0);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line == "triangle") continue;
    std::istringstream fields(line);
    int row, column, value;
    fields >> row >> column;
    while (fields >> value) frame[320 * row + column++] = static_cast<std::uint8_t>(value);
  }
  return frame;
}

class ExampleFaceFrame : public test_machine::MachineTest {
 protected:
  ExampleFaceFrame() : MachineTest({.unpaced = true}) {}
  void SetUp() override {
    MachineTest::SetUp();
    TorusFrame::AllocateFrameBuffer();
    Renderer::ModelQuad[1].v[0] = {0, 0, 100};
    Renderer::ModelQuad[1].v[1] = {-39, 0, 92};
    Renderer::ModelQuad[1].v[2] = {-36, 14, 86};
    Renderer::ModelQuad[1].v[3] = {0, 14, 94};
    Renderer::AngleX = Renderer::AngleY = Renderer::AngleZ = 0;
    // Leftovers of an earlier frame must be cleared.
    pc::block_fill(TorusFrame::FrameBuffer, 0x5A, 64000);
    // The face, the angles and the dirty bytes must all be in place before this call, which
    // clears, projects and sorts in one go.
    TorusFrame::ClearProjectAndSort(1);
  }
  void TearDown() override {
    TorusFrame::FreeFrameBuffer();
    MachineTest::TearDown();
  }
  static Frame Drawn() {
    const std::uint8_t* p = TorusFrame::FrameBuffer.host();
    return Frame(p, p + 64000);
  }
  static void ExpectFrame(const Frame& got, const Frame& expected) {
    int mismatches = 0;
    for (int i = 0; i < 64000 && mismatches < 10; ++i) {
      if (got[i] != expected[i]) {
        ADD_FAILURE() << "row " << i / 320 << " column " << i % 320 << ": got " << int{got[i]}
                      << ", expected " << int{expected[i]};
        ++mismatches;
      }
    }
  }
};

TEST_F(ExampleFaceFrame, GouraudFaceMatchesTheHandWorkedFrame) {
  ASSERT_EQ(Renderer::DrawOrder[1], 1);
  TorusFrame::DrawTorusFace(1);
  ExpectFrame(Drawn(), ReadFixture("example_face_gouraud.txt"));
}

// The same face as a ring face: one colour, 127 - (193 * 63) div 200 = 67, over the two
// triangles' spans (the same rows and columns as above).
TEST_F(ExampleFaceFrame, FlatFaceCoversTheSameSpans) {
  // The vertex depths 100, 92, 86 and 94 average 93, and 93 + 100 gives the 193 above.
  const std::int16_t c = TorusFrame::RingColour(Renderer::ScreenQuad[1].meanDepth);
  ASSERT_EQ(c, 67);
  TorusFrame::DrawFlatFace(1, c, c);
  Frame expected(64000, 0);
  // Each entry is row, first column, last column, both ends included. Row 100 covers 141..155 and
  // 157..160, so column 156 must stay 0; in row 105 both triangles cover column 144.
  const std::vector<std::array<int, 3>> spans = {
      {99, 141, 157},  {100, 141, 155}, {101, 141, 153}, {102, 141, 151}, {103, 141, 148},
      {104, 141, 146}, {105, 141, 144}, {106, 141, 142}, {100, 157, 160}, {101, 154, 160},
      {102, 152, 160}, {103, 149, 160}, {104, 147, 160}, {105, 144, 160}, {106, 142, 142}};
  for (const auto& s : spans) {
    for (int x = s[1]; x <= s[2]; ++x) expected[320 * s[0] + x] = 67;
  }
  ExpectFrame(Drawn(), expected);
}

}  // namespace
