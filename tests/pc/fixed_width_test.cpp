// The 16-bit helpers against values worked out by hand: the shifts round toward minus infinity,
// products and sums wrap to 16 bits.
#include <gtest/gtest.h>

#include "pc/fixed_width.h"

namespace {

TEST(FixedWidth, ShiftsRoundTowardMinusInfinity) {
  struct Case {
    std::int16_t v;
    std::int16_t sar8;
  };
  // -257 / 256 is just below -1, so the shift gives -2 where a C++ division would give -1.
  for (const Case& c : {Case{0, 0}, Case{255, 0}, Case{256, 1}, Case{32767, 127}, Case{-1, -1},
                        Case{-256, -1}, Case{-257, -2}, Case{-300, -2}, Case{-32768, -128}}) {
    EXPECT_EQ(pc::sar8(c.v), c.sar8) << c.v;
  }
  struct Fix {
    std::int32_t v;
    std::int16_t integer;
  };
  // The upper 16 bits are the integer part: 0x00018000 is 1.5 and gives 1, while -65537 lies just
  // below -1 and gives -2.
  for (const Fix& c :
       {Fix{0, 0}, Fix{65535, 0}, Fix{0x12345678, 0x1234}, Fix{-1, -1}, Fix{-65536, -1},
        Fix{-65537, -2}, Fix{0x7FFFFFFF, 0x7FFF}, Fix{INT32_MIN, -32768}, Fix{0x00018000, 1}}) {
    EXPECT_EQ(pc::fix16_int(c.v), c.integer) << c.v;
  }
}

TEST(FixedWidth, ProductsAndSumsWrap) {
  EXPECT_EQ(pc::mul16(300, 300), 24464);  // 90000 - 65536
  EXPECT_EQ(pc::mul16(-256, 128), -32768);
  EXPECT_EQ(pc::add16(32767, 1), -32768);
  EXPECT_EQ(pc::sub16(-32768, 1), 32767);
  // Division truncates toward zero, unlike the shifts: -3.5 becomes -3.
  EXPECT_EQ(pc::div16(-7, 2), -3);
  // The true quotient, 32768, does not fit in 16 bits and wraps.
  EXPECT_EQ(pc::div16(-32768, -1), -32768);
  EXPECT_EQ(pc::fix16(-1), static_cast<std::int32_t>(0xFFFF0000u));
}

}  // namespace
