// A 64 KiB segment of an in-process machine for the fillers to draw into, filled with a
// background value that no test draws, and helpers to read it back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "machine_test.h"
#include "pc/memory.h"
#include "pc/testing.h"

namespace render_test {

inline constexpr std::uint16_t kTargetSegment = 0x3000;
inline constexpr std::uint8_t kBackground = 0xEE;

class FillerTest : public test_machine::SuiteMachineTest {
 protected:
  void SetUp() override { std::memset(Segment(), kBackground, 0x10000); }

  static std::uint8_t* Segment() { return pc::FarPtr{kTargetSegment, 0}.segment_base(); }
  static std::uint8_t Pixel(int x, int y) { return Segment()[320 * y + x]; }
};

// An expected row: `values` from column `first` on; every other pixel keeps the background.
struct ExpectedRow {
  int row;
  int first;
  std::vector<int> values;
};

// Compares the whole segment with the background plus the expected rows.
inline void ExpectOnlyRows(const std::uint8_t* segment, const std::vector<ExpectedRow>& rows) {
  std::vector<std::uint8_t> expected(0x10000, kBackground);
  for (const ExpectedRow& r : rows) {
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      expected[320 * r.row + r.first + i] = static_cast<std::uint8_t>(r.values[i]);
    }
  }
  int mismatches = 0;
  for (int offset = 0; offset < 0x10000 && mismatches < 10; ++offset) {
    if (segment[offset] != expected[offset]) {
      ADD_FAILURE() << "row " << offset / 320 << " column " << offset % 320 << ": got "
                    << int{segment[offset]} << ", expected " << int{expected[offset]};
      ++mismatches;
    }
  }
}

// A row of one colour from column `left` to `right`.
inline ExpectedRow Span(int row, int left, int right, int colour) {
  return {row, left, std::vector<int>(right - left + 1, colour)};
}

}  // namespace render_test
