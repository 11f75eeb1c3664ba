/*
 * Checks the order in which faces are drawn: SortFaces must list face numbers in DrawOrder from
 * the largest meanDepth to the smallest, the lower number first among equals. The tests write
 * depths into the global ScreenQuad table, run the sort or PickFarthest, and read the result from
 * DrawOrder and the used marks. Both tables are used from index 1 and keep their contents between
 * tests, so a test has to set the entries its result depends on.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/depth_order.h"
#include "render/faces.h"
#include "selection_order.h"

namespace {

using Renderer::DrawOrder;
using Renderer::kFaceCapacity;
using Renderer::ScreenQuad;

// Faces count from 1, so depths[0] goes to face 1. Only meanDepth changes: the used marks and the
// faces past the end of the list keep their earlier values.
void SetDepths(const std::vector<int16_t>& depths) {
  for (std::size_t i = 0; i < depths.size(); ++i) ScreenQuad[i + 1].meanDepth = depths[i];
}

std::vector<int> Order(int n) {
  return std::vector<int>(DrawOrder + 1, DrawOrder + 1 + n);
}

struct SortCase {
  const char* what;
  std::vector<int16_t> depths;
  std::vector<int> order;
};

TEST(SortFaces, Cases) {
  const std::vector<SortCase> cases = {
      {"one face", {42}, {1}},
      {"equal depths keep face order", {5, 10, 5, -3}, {2, 1, 3, 4}},
      {"all equal", {7, 7, 7, 7, 7}, {1, 2, 3, 4, 5}},
      {"negative below positive", {-1, 1}, {2, 1}},
      {"extremes", {-32768, 32767, 0, -32768}, {2, 3, 1, 4}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetDepths(c.depths);
    Renderer::SortFaces(static_cast<uint16_t>(c.depths.size()));
    EXPECT_EQ(Order(static_cast<int>(c.depths.size())), c.order);
    for (std::size_t i = 1; i <= c.depths.size(); ++i) EXPECT_EQ(ScreenQuad[i].used, 1);
  }
}

// n = 0, and n = 256 whose low 8 bits are 0, touch neither the marks nor DrawOrder.
TEST(SortFaces, NothingToOrder) {
  for (uint16_t n : {0, 256}) {
    for (int i = 1; i <= kFaceCapacity; ++i) {
      ScreenQuad[i].used = 9;
      DrawOrder[i] = 77;
    }
    Renderer::SortFaces(n);
    for (int i = 1; i <= kFaceCapacity; ++i) {
      ASSERT_EQ(ScreenQuad[i].used, 9) << n;
      ASSERT_EQ(DrawOrder[i], 77) << n;
    }
  }
}

// The linear-time SortFaces must give exactly the selection's order, ties included, and leave
// the entries above n alone.
TEST(SortFaces, SameAsSelection) {
  std::mt19937 random(1993);
  for (int round = 0; round < 2000; ++round) {
    const int n = static_cast<int>(random() % (kFaceCapacity + 1));
    // A spread of 4 gives depths from -2 to 1 and so many ties, 300 gives -150 to 149, and 65536
    // covers all of int16_t, -32768 to 32767.
    const int spread = round % 3 == 0 ? 4 : (round % 3 == 1 ? 300 : 65536);
    std::vector<int16_t> depths(n);
    for (int16_t& d : depths) {
      d = static_cast<int16_t>(static_cast<int>(random() % spread) - spread / 2);
    }
    for (int i = 1; i <= kFaceCapacity; ++i) DrawOrder[i] = static_cast<uint8_t>(i % 7);
    SetDepths(depths);
    render_test::SortFacesBySelection(static_cast<uint16_t>(n));
    const std::vector<uint8_t> expected(DrawOrder + 1, DrawOrder + 1 + kFaceCapacity);
    // Marks and filler are put back before the second run, so the checks below see what SortFaces
    // itself wrote and not what the selection left behind.
    for (int i = 1; i <= n; ++i) ScreenQuad[i].used = 0;
    for (int i = 1; i <= kFaceCapacity; ++i) DrawOrder[i] = static_cast<uint8_t>(i % 7);
    Renderer::SortFaces(static_cast<uint16_t>(n));
    ASSERT_EQ(std::vector<uint8_t>(DrawOrder + 1, DrawOrder + 1 + kFaceCapacity), expected)
        << "n = " << n << ", spread " << spread;
    for (int i = 1; i <= n; ++i) ASSERT_EQ(ScreenQuad[i].used, 1);
  }
}

TEST(PickFarthest, TakesTheLowestNumberAmongEquals) {
  SetDepths({3, 9, 9, 1});
  // PickFarthest passes over marked faces and marks the one it returns, so the marks must start at
  // 0 for the two 9s to come out in turn.
  for (int i = 1; i <= 4; ++i) ScreenQuad[i].used = 0;
  EXPECT_EQ(Renderer::PickFarthest(4), 2);
  EXPECT_EQ(Renderer::PickFarthest(4), 3);
  EXPECT_EQ(ScreenQuad[2].used, 1);
  EXPECT_EQ(ScreenQuad[3].used, 1);
  EXPECT_EQ(ScreenQuad[1].used, 0);
}

}  // namespace

namespace {

// More faces than the table holds: only the table's faces are ordered, and nothing past the
// tables is touched.
TEST(SortFaces, NeverPastTheTable) {
  // Depth rises with the face number, so the expected order is the exact reverse: DrawOrder[1] is
  // face kFaceCapacity and the last entry is face 1.
  for (int i = 1; i <= kFaceCapacity; ++i) ScreenQuad[i].meanDepth = static_cast<int16_t>(i);
  Renderer::SortFaces(255);
  for (int i = 1; i <= kFaceCapacity; ++i) ASSERT_EQ(DrawOrder[i], kFaceCapacity + 1 - i);
  render_test::SortFacesBySelection(255);
  for (int i = 1; i <= kFaceCapacity; ++i) ASSERT_EQ(DrawOrder[i], kFaceCapacity + 1 - i);
}

}  // namespace
