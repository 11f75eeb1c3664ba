#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/memory.h"
#include "render/triangle_fill.h"
#include "test_segment.h"

namespace {

using render_test::kTargetSegment;

// The fillers draw nothing outside their segment, whatever the points: rows past the buffer
// wrap to its start, and huge spans wrap around the segment.
class FillSafety : public render_test::FillerTest {
 protected:
  static std::uint8_t* After() { return pc::FarPtr{kTargetSegment + 0x1000, 0}.segment_base(); }
  static std::uint8_t* Before() { return pc::FarPtr{kTargetSegment - 0x1000, 0}.segment_base(); }
  void SetUp() override {
    FillerTest::SetUp();
    std::memset(Before(), 0x11, 0x10000);
    std::memset(After(), 0x22, 0x10000);
  }
  void ExpectNeighboursUntouched() {
    EXPECT_EQ(std::vector<std::uint8_t>(Before(), Before() + 0x10000),
              std::vector<std::uint8_t>(0x10000, 0x11));
    EXPECT_EQ(std::vector<std::uint8_t>(After(), After() + 0x10000),
              std::vector<std::uint8_t>(0x10000, 0x22));
  }
};

TEST_F(FillSafety, RowsBelowTheBufferWrapToItsStart) {
  // Rows 205..206: offsets 65600 and 65920 wrap to 64 and 384.
  Renderer::FillFlatTriangle(kTargetSegment, 10, 205, 12, 205, 10, 207, 4);
  EXPECT_EQ(Segment()[64 + 10], 4);
  EXPECT_EQ(Segment()[384 + 10], 4);
  ExpectNeighboursUntouched();
}

TEST_F(FillSafety, WildPointsStayInTheSegment) {
  const int16_t wild[][6] = {{-32000, -30000, 32000, 5, 0, 30000},
                             {32767, -32768, -32768, 32767, 0, 0},
                             {-20000, 100, 20000, 100, 0, 101}};
  for (const auto& p : wild) {
    Renderer::FillFlatTriangle(kTargetSegment, p[0], p[1], p[2], p[3], p[4], p[5], 9);
    Renderer::FillGouraudTriangle(kTargetSegment, p[0], p[1], p[2], p[3], p[4], p[5], 0, 30000,
                                  -30000);
  }
  ExpectNeighboursUntouched();
}

// A triangle taller than the edge tables is drawn down to the tables' last row and no further.
TEST_F(FillSafety, TallTrianglesStopAtTheTablesCapacity) {
  Renderer::FillFlatTriangle(kTargetSegment, 5, 0, 5, 300, 5, 600, 3);
  // Rows 0..399 are written, the rest not: row 400 lands at offset 128000 mod 65536 = 62464.
  EXPECT_EQ(Segment()[320 * 100 + 5], 3);
  EXPECT_EQ(Segment()[static_cast<std::uint16_t>(320 * 399) + 5], 3);
  EXPECT_EQ(Segment()[static_cast<std::uint16_t>(320 * 400) + 5], render_test::kBackground);
  ExpectNeighboursUntouched();
}

}  // namespace
