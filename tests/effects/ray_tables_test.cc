#include "effects/ray_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/frame_buffer.h"
#include "effects/bump_floor.h"
#include "effects/effect_test.h"
#include "engine3d/sine_tables.h"

namespace {

using RayTablesTest = FloorEffectTest;

// The table is given by name rather than by pointer, so that a failed check can print which table
// and index it was.
struct TableEntry {
  const char* table;
  int32_t index;
  int32_t value;
};

// A name that matches none of the comparisons reads WaveHeightTable, so a misspelt name in the
// list fails on its value and not on its name.
int32_t Entry(const TableEntry& entry) {
  const std::string name = entry.table;
  if (name == "RowAngle") return RowAngleTable[entry.index];
  if (name == "RayDistance") return RayDistanceTable[entry.index];
  if (name == "Fog") return FogTable[entry.index];
  if (name == "WaveShade") return WaveShadeTable[entry.index];
  return WaveHeightTable[entry.index];
}

TEST_F(RayTablesTest, TablesHoldTheirSampleValues) {
  // The wave entries by hand: k = 32 and 96 are 1/8 and 3/8 of a turn
  // (cos = +-0.7071), k = 160 is 5/8 (sin = -0.7071); at the quarter turns the
  // short 2*pi leaves sin and cos within 1e-10 of +-1 and 0.
  const TableEntry entries[] = {
      {"RowAngle", 0, -121},
      {"RowAngle", 100, 0},
      {"RowAngle", 199, 120},
      {"RayDistance", 0, 230000},
      {"RayDistance", 1, 42788230},
      {"RayDistance", 256, 177412},
      {"RayDistance", 300, 139408},
      {"RayDistance", 511, 603},
      {"RayDistance", 512, 1},
      {"RayDistance", 1023, 1},
      {"Fog", 256, 188},
      {"Fog", 320, 270},
      {"Fog", 511, 55519},
      {"WaveShade", 0, 112},
      {"WaveShade", 32, 97},
      {"WaveShade", 64, 64},
      {"WaveShade", 96, 30},
      {"WaveShade", 128, 16},
      {"WaveHeight", 0, 63},
      {"WaveHeight", 32, 107},
      {"WaveHeight", 64, 126},
      {"WaveHeight", 160, 18},
      {"WaveHeight", 192, 0},
  };
  for (const TableEntry& entry : entries) {
    EXPECT_EQ(Entry(entry), entry.value) << entry.table << "[" << entry.index << "]";
  }
  for (int32_t j = 512; j < RayAngleEntries; ++j) EXPECT_EQ(RayDistanceTable[j], 1) << j;
}

TEST_F(RayTablesTest, HeightScaleUsesTheUntruncatedDistanceAndStopsAt255) {
  // D(256): phi = pi/4, so D = 256 * (256 * 0.70711 + 512) = 177,412.95;
  // D(511) = 603.19; D(512 ...) = 1.
  struct Case {
    int32_t rayAngle, height, drop;
  } const cases[] = {
      {256, 252, 93},  // 65,536 * 252 / 177,412.95 = 93.09
      {256, 0, 0},     //
      {511, 2, 217},   // 131,072 / 603.19 = 217.3
      {511, 3, 255},   // 325.9, clamped
      {0, 252, 71},    // 65,536 * 252 / 230,000 = 71.8
  };
  EXPECT_EQ(HeightScaleTable, heightScale.data());
  for (const Case& c : cases) {
    EXPECT_EQ(HeightScaleTable[c.rayAngle * 256 + c.height], c.drop) << "ray " << c.rayAngle << " height " << c.height;
  }
}

// The horizon is the lowest row whose pitch + RowAngleTable[row] is not positive. RowAngleTable[0]
// is -121, so pitch 121 still gives row 0, while pitch 122 leaves 1 there and the result is -1, no
// horizon.
TEST_F(RayTablesTest, HorizonRowFollowsThePitch) {
  struct Case {
    int32_t pitch, horizonRow;
  } const cases[] = {{300, -1}, {40, 68}, {120, 1}, {121, 0}, {122, -1}};
  for (const Case& c : cases) EXPECT_EQ(FindHorizonRow(c.pitch), c.horizonRow) << c.pitch;
}

struct WalkCase {
  const char* name;
  FloorWalk walk;
  int32_t rayAngle, heading, offsetU, offsetV;
  // Unsigned, so that adding 319 steps wraps modulo 2^32 instead of overflowing.
  uint32_t u, v, du, dv;  // at column 319 and per step to the left
};

TEST_F(RayTablesTest, RowStartsAndStepsFollowTheHeading) {
  // Floor, ray 256: d = 177,412 >> 7 = 1,386, 327,680 * d = 454,164,480.
  //   heading 0:   u = (17 - 454,164,480) >> 5 = -14,192,640, v = (200 - ...) >> 5
  //                = -14,192,634, steps (0, 1,024 * 1,386 >> 5 = 44,352).
  //   heading 256: u = (17 - 454,164,480) >> 5, v = (200 + 454,164,480) >> 5
  //                = 14,192,646, steps (44,352, 0).
  // Landscape, ray 1: d = 42,788,230 >> 8 = 167,141; 327,680 * d =
  //   54,768,762,880 wraps to 3,229,155,328 (-1,065,811,968);
  //   heading 0: u = (0 + 1,065,811,968) >> 13 = 130,104, v the same;
  //   steps (0, 171,152,384 >> 13 = 20,892).
  const WalkCase cases[] = {
      {"floor, heading 0", BumpFloorWalk, 256, 0, 17, 200, static_cast<uint32_t>(-14192640),
       static_cast<uint32_t>(-14192634), 0, 44352},
      {"floor, heading 256", BumpFloorWalk, 256, 256, 17, 200, static_cast<uint32_t>(-14192640), 14192646, 44352, 0},
      {"landscape, far row wraps", LandscapeWalk, 1, 0, 0, 0, 130104, 130104, 0, 20892},
  };
  for (const WalkCase& c : cases) {
    FloorState = {0, c.heading, c.offsetU, c.offsetV};
    std::vector<int32_t> columns;
    uint32_t firstU = 0, firstV = 0, lastU = 0, lastV = 0;
    WalkFloorRow(c.rayAngle, c.walk, [&](int32_t x, uint32_t u, uint32_t v) {
      if (columns.empty()) firstU = u, firstV = v;
      columns.push_back(x);
      lastU = u, lastV = v;
    });
    ASSERT_EQ(columns.size(), 320u) << c.name;
    EXPECT_EQ(columns.front(), 319) << c.name;
    EXPECT_EQ(columns.back(), 0) << c.name;
    EXPECT_EQ(firstU, c.u) << c.name;
    EXPECT_EQ(firstV, c.v) << c.name;
    // Column 0 has the coordinates reached after 319 steps.
    EXPECT_EQ(lastU, c.u + 319 * c.du) << c.name;
    EXPECT_EQ(lastV, c.v + 319 * c.dv) << c.name;
  }
}

TEST_F(RayTablesTest, RowsBelowTheHorizonAreWalkedFromTheBottomUp) {
  struct Case {
    int32_t pitch;
    // The walk ends one row below the horizon: pitch 40 has its horizon at row 68, so the last row
    // is 69 and 131 rows are expected.
    int32_t firstRow, lastRow;
  } const cases[] = {{300, 199, 0}, {40, 199, 69}, {121, 199, 1}};
  for (const Case& c : cases) {
    FloorState.pitch = c.pitch;
    std::vector<int32_t> rows;
    ForEachFloorRow(BumpFloorWalk, [&](int32_t y, int32_t rayAngle) {
      // At pitch 300 the ray angles run from 300 + 120 = 420 in row 199 to 300 - 121 = 179 in row
      // 0.
      EXPECT_EQ(rayAngle, c.pitch + RowAngleTable[y]);
      rows.push_back(y);
    });
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.firstRow - c.lastRow + 1)) << c.pitch;
    EXPECT_EQ(rows.front(), c.firstRow) << c.pitch;
    EXPECT_EQ(rows.back(), c.lastRow) << c.pitch;
  }
}

}  // namespace
