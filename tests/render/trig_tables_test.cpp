#include <gtest/gtest.h>

#include "render/trig_tables.h"

namespace {

using Renderer::CosTable;
using Renderer::kTableSize;
using Renderer::SinTable;

struct TableEntry {
  const int16_t* table;
  const char* name;
  int index;
  int value;
};

TEST(TrigTables, NamedEntries) {
  std::vector<TableEntry> cases = {
      {SinTable, "sin", 0, 0}, {CosTable, "cos", 0, 256}, {SinTable, "sin", kTableSize - 1, 0}};
  if constexpr (kTableSize == 512) {
    cases.insert(cases.end(), {{SinTable, "sin", 1, 3},
                               {CosTable, "cos", 1, 255},
                               {SinTable, "sin", 120, 254},
                               {SinTable, "sin", 121, 255},
                               {SinTable, "sin", 128, 255},
                               {CosTable, "cos", 128, 0},
                               {CosTable, "cos", 222, -234},
                               {CosTable, "cos", 255, -255},
                               {CosTable, "cos", 256, -255}});
  } else {
    cases.insert(cases.end(), {{SinTable, "sin", 1, 6}, {CosTable, "cos", 4, 254}});
  }
  for (const TableEntry& c : cases) {
    EXPECT_EQ(c.table[c.index], c.value) << c.name << "[" << c.index << "]";
  }
}

// Truncation toward zero keeps every sine within -255..255; the cosine reaches 256 only for
// a whole turn and never goes below -255.
TEST(TrigTables, TruncatedRange) {
  for (int i = 0; i < kTableSize; ++i) {
    EXPECT_LE(SinTable[i], 255) << i;
    EXPECT_GE(SinTable[i], -255) << i;
    EXPECT_GE(CosTable[i], -255) << i;
    if (i != 0 && i != kTableSize - 1) {
      EXPECT_LE(CosTable[i], 255) << i;
    }
  }
}

TEST(TrigTables, RebuildingGivesTheSameValues) {
  const std::vector<int16_t> sines(SinTable, SinTable + kTableSize);
  const std::vector<int16_t> cosines(CosTable, CosTable + kTableSize);
  Renderer::InitRenderer();
  EXPECT_EQ(sines, std::vector<int16_t>(SinTable, SinTable + kTableSize));
  EXPECT_EQ(cosines, std::vector<int16_t>(CosTable, CosTable + kTableSize));
}

}  // namespace
