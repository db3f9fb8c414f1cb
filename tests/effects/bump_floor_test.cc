#include "effects/bump_floor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/frame_buffer.h"
#include "display/texture_slots.h"
#include "effects/effect_fixtures.h"
#include "effects/effect_test.h"
#include "effects/ray_tables.h"
#include "engine3d/sine_tables.h"

namespace {

using effect_fixtures::Frame;
using effect_fixtures::NoiseMap;
using effect_fixtures::Pixel;

constexpr size_t MapBytes = 256 * 256;
using Map = std::vector<uint8_t>;

class BumpFloorTest : public FloorEffectTest {
 protected:
  void SetUp() override {
    FloorEffectTest::SetUp();
    // Shade entry (colour, level) = colour + level, so a pixel shows its level
    // whenever the colour map is 0.
    for (size_t i = 0; i < MapBytes; ++i) shade[i] = static_cast<uint8_t>((i >> 8) + i);
  }

  void Prepare() {
    PrepareBumpFloor(colour.data(), light.data(), slopeDown.data(), slopeAcross.data(), height.data(), shade.data(),
                     sky.data());
  }
  Map colour = Map(MapBytes), light = Map(MapBytes), slopeDown = Map(MapBytes), slopeAcross = Map(MapBytes),
      height = Map(MapBytes), shade = Map(MapBytes), sky = Map(512 * 128);
};

TEST(HeightSlopeTest, ClampsToASignedByte) {
  struct Case {
    uint8_t c, near, far;
    int8_t slope;
  } const cases[] = {
      {255, 0, 0, 127},     // 255, clamped
      {0, 255, 255, -128},  // -255, clamped
      {10, 20, 0, -5},      // -10 - (-20 >> 2)
      {100, 60, 20, 50},    // 40 - (-40 >> 2)
      {50, 10, 30, 35},     // 40 - (20 >> 2)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeightSlope(c.c, c.near, c.far), c.slope) << int(c.c) << " " << int(c.near) << " " << int(c.far);
  }
}

TEST_F(BumpFloorTest, SlopeNeighboursWrapAtRowAndColumnZero) {
  height[0] = 100;     // row 0, column 0
  height[65535] = 60;  // its left neighbour: the map's last cell
  height[65534] = 20;  // and the one beyond it
  height[65280] = 80;  // above row 0 lies row 255 ...
  height[65024] = 0;   // ... and row 254
  height[256] = 50;    // row 1, column 0: left of it is row 0's last cell
  height[255] = 10;
  height[254] = 30;
  height[261] = 9;  // row 1, column 5: two rows up is row 255
  height[5] = 1;
  height[65285] = 200;
  Prepare();
  auto slope = [](const Map& map, size_t n) { return static_cast<int8_t>(map[n]); };
  EXPECT_EQ(slope(slopeAcross, 0), 50);    // 40 - (-40 >> 2)
  EXPECT_EQ(slope(slopeDown, 0), 40);      // 20 - (-80 >> 2)
  EXPECT_EQ(slope(slopeAcross, 256), 35);  // 40 - (20 >> 2)
  EXPECT_EQ(slope(slopeDown, 261), -41);   // 8 - (199 >> 2)
  EXPECT_EQ(ShadeTable, shade.data());
  EXPECT_EQ(PlaneSkyPicture, sky.data());
}

TEST_F(BumpFloorTest, HeadingTurnsBackwardAndOnlyTheOffsetsLowBytesMove) {
  // heading = (-t >> 2) & 1023; floorOffsetV gains the heading's low byte,
  // floorOffsetU loses the low byte of CosineTable[t] (1024 -> 0, 1023 -> 255).
  struct Case {
    int32_t t, heading, offsetU, offsetV;
  } const cases[] = {{0, 0, 0, 0},      {1, 1023, 1, 255}, {2, 1023, 1, 255},
                     {3, 1023, 1, 255}, {4, 1023, 1, 255}, {5, 1022, 1, 254}};
  Prepare();
  for (const Case& c : cases) {
    ResetFloorState();
    DrawBumpFloor(c.t);
    EXPECT_EQ(FloorState.pitch, 300) << c.t;
    EXPECT_EQ(FloorState.heading, c.heading) << c.t;
    EXPECT_EQ(FloorState.floorOffsetU, c.offsetU) << c.t;
    EXPECT_EQ(FloorState.floorOffsetV, c.offsetV) << c.t;
  }
}

TEST_F(BumpFloorTest, EveryRowIsDrawn) {
  std::memset(BackBuffer, 0xEE, FrameBytes);
  std::fill(shade.begin(), shade.end(), 7);
  Prepare();
  DrawBumpFloor(123);
  EXPECT_EQ(Frame(), std::vector<uint8_t>(FrameBytes, 7));
}

TEST_F(BumpFloorTest, FirstPixelOfAFrameAveragesTheLastLightOfThePreviousFrame) {
  std::fill(light.begin(), light.end(), 200);
  Prepare();
  DrawBumpFloor(0);
  EXPECT_EQ(Pixel(319, 199), 100);  // (200 + 0) >> 1 in the show's first frame
  EXPECT_EQ(Pixel(318, 199), 200);
  EXPECT_EQ(Pixel(0, 0), 200);

  std::fill(light.begin(), light.end(), 50);
  Prepare();
  DrawBumpFloor(1);
  EXPECT_EQ(Pixel(319, 199), 125);  // (50 + 200) >> 1
  EXPECT_EQ(Pixel(318, 199), 50);
  EXPECT_EQ(PrevLight, 50);
}

// Draws the frame for t whose offsets, after the frame's own update, are 0.
void DrawWithOffsetsAtZero(int32_t t, int32_t offsetUBefore) {
  FloorState.floorOffsetU = offsetUBefore;
  FloorState.floorOffsetV = 0;
  PrevLight = 0;
  DrawBumpFloor(t);
  ASSERT_EQ(FloorState.floorOffsetU, 0);
  ASSERT_EQ(FloorState.floorOffsetV, 0);
}

// t = 0 and t = -1 both have heading 0; t = -1 takes 255 from floorOffsetU.
TEST_F(BumpFloorTest, FlatFloorShowsTheLightPatternMovingOneCellPerTick) {
  colour = NoiseMap(1);
  light = NoiseMap(2);
  Prepare();  // flat height map: every slope is 0
  DrawWithOffsetsAtZero(0, 0);
  const std::vector<uint8_t> atZero = Frame();

  // At t = -1 each floor cell (vi, ui) shows light cell (vi - 1, ui - 1): the
  // same frame appears when the pattern is moved one cell down and right.
  Map moved(MapBytes);
  for (size_t row = 0; row < 256; ++row) {
    for (size_t column = 0; column < 256; ++column) {
      moved[row * 256 + column] = light[((row + 1) & 255) * 256 + ((column + 1) & 255)];
    }
  }
  light = moved;
  Prepare();
  DrawWithOffsetsAtZero(-1, 255);
  EXPECT_EQ(Frame(), atZero);
}

TEST_F(BumpFloorTest, FlatFloorTakesTheLightColumnFromTheMapColumn) {
  // Light cell (row, column) = column. With heading 0 a row walks along v
  // only, so every pixel of a row sees the same light column ui + t; the
  // first pixel of a row also averages the row below's last light.
  for (size_t n = 0; n < MapBytes; ++n) light[n] = static_cast<uint8_t>(n);
  colour = Map(MapBytes, 0);
  Prepare();
  DrawWithOffsetsAtZero(0, 0);
  const std::vector<uint8_t> atZero = Frame();
  DrawWithOffsetsAtZero(-1, 255);
  for (int32_t y = 0; y < ScreenHeight; ++y) {
    for (int32_t x = 0; x < 319; ++x) {
      ASSERT_EQ(atZero[y * 320 + x], atZero[y * 320 + 318]) << x << "," << y;
      ASSERT_EQ(Pixel(x, y), static_cast<uint8_t>(atZero[y * 320 + x] - 1)) << x << "," << y;
    }
  }
}

// A height map that changes only from column to column has slopes only
// along the rows (slopeAcross), and those move the light's row, never its
// column: against a light pattern of columns the bumps vanish, against a
// pattern of rows they show.
TEST_F(BumpFloorTest, SlopeAlongTheRowsDisplacesOnlyTheLightRow) {
  colour = NoiseMap(3);
  const Map noise = NoiseMap(4);
  Map byColumn(MapBytes), byRow(MapBytes), bumpsAcross(MapBytes);
  for (size_t n = 0; n < MapBytes; ++n) {
    byColumn[n] = noise[n & 255];
    byRow[n] = noise[n >> 8];
    bumpsAcross[n] = noise[(n & 255) + 256];
  }
  struct Case {
    const char* pattern;
    const Map& light;
    bool bumpsShow;
  } const cases[] = {{"columns", byColumn, false}, {"rows", byRow, true}};
  for (const Case& c : cases) {
    light = c.light;
    height = Map(MapBytes, 0);
    Prepare();
    DrawWithOffsetsAtZero(0, 0);
    const std::vector<uint8_t> flat = Frame();
    height = bumpsAcross;
    Prepare();
    ASSERT_NE(slopeAcross, Map(MapBytes, 0));
    ASSERT_EQ(slopeDown, Map(MapBytes, 0));
    DrawWithOffsetsAtZero(0, 0);
    EXPECT_EQ(Frame() != flat, c.bumpsShow) << c.pattern;
  }
}

}  // namespace
