/*
 * Checks the renderer's sine and cosine tables, which hold 256 times the function as 16-bit
 * integers, with the last index standing for a whole turn. Chosen entries are compared with fixed
 * values for the table size in the build, then every entry is held to its range. The last test
 * calls InitRenderer itself; the others read the tables as they find them.
 */
#include <gtest/gtest.h>

#include "render/trig_tables.h"

namespace {

using Renderer::CosTable;
using Renderer::kTableSize;
using Renderer::SinTable;

// The pointer lets one loop check entries of both tables; the name only labels a failure.
struct TableEntry {
  const int16_t* table;
  const char* name;
  int index;
  int value;
};

// Entries worked out by hand from 256 x sin(i x 2 pi / (N - 1)) and the cosine, truncated
// toward zero; none lies within 0.05 of an integer, so no rounding question can arise.
TEST(TrigTables, NamedEntries) {
  std::vector<TableEntry> cases = {
      {SinTable, "sin", 0, 0}, {CosTable, "cos", 0, 256}, {SinTable, "sin", kTableSize - 1, 0}};
  // The angle step is a turn over N - 1, so the same index means a different angle in each size
  // and each needs its own list.
  if constexpr (kTableSize == 512) {
    // Cosine 128 shows the truncation: 128/511 of a turn is about 90.18 degrees, giving -0.79,
    // which becomes 0 where a floor would give -1.
    cases.insert(
        cases.end(),
        {{SinTable, "sin", 1, 3},      {CosTable, "cos", 1, 255},    {SinTable, "sin", 2, 6},
         {CosTable, "cos", 2, 255},    {SinTable, "sin", 64, 181},   {CosTable, "cos", 64, 180},
         {SinTable, "sin", 100, 241},  {CosTable, "cos", 100, 85},   {SinTable, "sin", 120, 254},
         {SinTable, "sin", 121, 255},  {SinTable, "sin", 128, 255},  {CosTable, "cos", 128, 0},
         {SinTable, "sin", 170, 222},  {CosTable, "cos", 170, -127}, {SinTable, "sin", 200, 161},
         {CosTable, "cos", 200, -198}, {CosTable, "cos", 222, -234}, {CosTable, "cos", 255, -255},
         {CosTable, "cos", 256, -255}, {SinTable, "sin", 300, -133}, {CosTable, "cos", 300, -218},
         {SinTable, "sin", 384, -255}, {CosTable, "cos", 384, 2},    {SinTable, "sin", 400, -250},
         {CosTable, "cos", 400, 52},   {SinTable, "sin", 450, -174}, {CosTable, "cos", 450, 187},
         {SinTable, "sin", 510, -3},   {CosTable, "cos", 510, 255}});
  } else {
    // These values hold for 256 entries: sine 1 is 256 x sin(2 pi / 255) = 6.31, stored as 6.
    cases.insert(
        cases.end(),
        {{SinTable, "sin", 1, 6},      {CosTable, "cos", 4, 254},    {SinTable, "sin", 2, 12},
         {CosTable, "cos", 2, 255},    {SinTable, "sin", 32, 181},   {CosTable, "cos", 32, 180},
         {SinTable, "sin", 63, 255},   {CosTable, "cos", 63, 4},     {SinTable, "sin", 64, 255},
         {CosTable, "cos", 64, -1},    {SinTable, "sin", 100, 160},  {CosTable, "cos", 100, -199},
         {SinTable, "sin", 127, 3},    {CosTable, "cos", 127, -255}, {SinTable, "sin", 128, -3},
         {CosTable, "cos", 128, -255}, {SinTable, "sin", 200, -250}, {CosTable, "cos", 200, 54},
         {SinTable, "sin", 254, -6},   {CosTable, "cos", 254, 255}});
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
    // Both end entries are left out because an angle of zero and a whole turn have cosine 1,
    // stored as 256.
    if (i != 0 && i != kTableSize - 1) {
      EXPECT_LE(CosTable[i], 255) << i;
    }
  }
}

TEST(TrigTables, RebuildingGivesTheSameValues) {
  // These must be copies taken before the call; comparing the global tables with themselves
  // afterwards would pass whatever was written.
  const std::vector<int16_t> sines(SinTable, SinTable + kTableSize);
  const std::vector<int16_t> cosines(CosTable, CosTable + kTableSize);
  Renderer::InitRenderer();
  EXPECT_EQ(sines, std::vector<int16_t>(SinTable, SinTable + kTableSize));
  EXPECT_EQ(cosines, std::vector<int16_t>(CosTable, CosTable + kTableSize));
}

}  // namespace
