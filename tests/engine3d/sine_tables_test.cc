/*
 * Checks the sine, cosine and byte sine tables at the quarter turns and over their first nine
 * entries, then the readers that accept an index outside the table. Each test builds the tables
 * first, so neither depends on the other having run.
 */
#include "engine3d/sine_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TableEntry {
  const int32_t* table;
  int32_t index;
  int32_t value;
};

TEST(SineTablesTest, QuarterTurnsAndTheFirstStepsHoldTheirValues) {
  BuildSineTables();
  std::vector<TableEntry> entries = {
      {SineTable, 256, 1024},    {SineTable, 512, 0},       {SineTable, 768, -1024}, {SineTable, 1023, -6},
      {CosineTable, 256, 0},     {CosineTable, 512, -1024}, {CosineTable, 768, 0},   {ByteSineTable, 64, 255},
      {ByteSineTable, 128, 128}, {ByteSineTable, 192, 1},
  };
  // Values are scaled by 1024 and truncated toward zero: entry 1 is 1024 * sin(2 * pi / 1024) =
  // 6.28, stored as 6, and entry 1023 is -6, not -7.
  const int32_t sine[] = {0, 6, 12, 18, 25, 31, 37, 43, 50};
  const int32_t cosine[] = {1024, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1022};
  const int32_t byteSine[] = {128, 131, 134, 137, 140, 143, 146, 149, 152};
  for (int32_t i = 0; i < 9; ++i) {
    entries.push_back({SineTable, i, sine[i]});
    entries.push_back({CosineTable, i, cosine[i]});
    entries.push_back({ByteSineTable, i, byteSine[i]});
  }
  for (const TableEntry& e : entries) {
    const char* name = e.table == SineTable ? "sine" : e.table == CosineTable ? "cosine" : "byte sine";
    EXPECT_EQ(e.table[e.index], e.value) << name << "[" << e.index << "]";
  }
}

TEST(SineTablesTest, ReadersMaskTheIndex) {
  BuildSineTables();
  EXPECT_EQ(Sine(1024 + 256), 1024);
  // -256 & 1023 is 768, three quarters of a turn, so negative angles wrap as well.
  EXPECT_EQ(Sine(-256), -1024);
  EXPECT_EQ(Cosine(-1), CosineTable[1023]);
}

}  // namespace
