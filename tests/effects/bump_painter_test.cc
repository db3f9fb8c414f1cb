#include "effects/bump_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "display/frame_buffer.h"
#include "effects/effect_fixtures.h"
#include "effects/effect_test.h"
#include "engine3d/sine_tables.h"

namespace {

using effect_fixtures::ColumnNumbers;
using effect_fixtures::Pixel;
using effect_fixtures::RowNumbers;

using Bytes = std::vector<uint8_t>;

class BumpPainterTest : public EffectTest {
 protected:
  // Shade tables that show only the colour, or only the light level.
  static Bytes ShowColour() {
    Bytes table(65536);
    for (int32_t i = 0; i < 65536; ++i) table[i] = static_cast<uint8_t>(i >> 8);
    return table;
  }
  static Bytes ShowLight() { return ColumnNumbers(); }

  BumpPainter painter;
};

// --- Height maps ---

TEST_F(BumpPainterTest, HeightIsBitsTwoToFiveAndMapBIsTurnedHalfWay) {
  struct {
    uint8_t textureByte;
    uint8_t height;
  } const cases[] = {{0x3C, 15}, {0x40, 0}, {0x03, 0}, {0xFF, 15}, {0x24, 9}, {0x07, 1}};
  Bytes texture(65536, 0), mapA(65536, 0xEE), mapB(65536, 0xEE);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.textureByte));
    texture[0] = 0x08;  // height 2
    texture[65535] = c.textureByte;
    painter.PrepareHeightMaps(texture.data(), mapA.data(), mapB.data());
    EXPECT_EQ(mapA[65535], c.height);
    EXPECT_EQ(mapB[0], c.height);
    EXPECT_EQ(mapA[0], 2);
    EXPECT_EQ(mapB[65535], 2);
    EXPECT_EQ(mapA[1], 0);
  }
}

// --- Interference bump ---

TEST_F(BumpPainterTest, HeightFieldReadsTheMapsTransposedAndDrifting) {
  // At t = 64 mapA is read at map column r + 16 of map row j - 4, and mapB at
  // map column r + 4 of map row j - 16 (map rows wrap).
  Bytes mapA(65536, 0), mapB(65536, 0);
  mapA[252 * 256 + 16] = 1;  // screen row 0, columns 0 and 256
  mapB[240 * 256 + 4] = 2;   // the same pixels
  mapA[0 * 256 + 20] = 4;    // screen row 4, columns 4 and 260
  mapB[5 * 256 + 10] = 8;    // screen row 6, columns 21 and 277
  painter.InterferenceHeights(64, mapA.data(), mapB.data());
  struct {
    int32_t x, y;
    uint8_t height;
  } const raised[] = {{0, 0, 3}, {256, 0, 3}, {4, 4, 4}, {260, 4, 4}, {21, 6, 8}, {277, 6, 8}};
  int32_t nonZero = 0;
  for (int32_t i = 0; i < FrameBytes; ++i) nonZero += BackBuffer[i] != 0;
  EXPECT_EQ(nonZero, 6);
  for (const auto& p : raised) EXPECT_EQ(Pixel(p.x, p.y), p.height) << p.x << "," << p.y;
}

class InterferenceTest : public BumpPainterTest {
 protected:
  Bytes flatA = Bytes(65536, 0);
  Bytes flatB = Bytes(65536, 0);
  Bytes zeros = Bytes(65536, 0);
};

// t = 0: light position (-130, 18), texture position (-170, -90).
TEST_F(InterferenceTest, FlatFieldLightsEachPixelWithTheMeanOfTwoUndisplacedSamples) {
  struct {
    int32_t x, y;
    uint8_t fromColumns;  // light map byte = its column: sample (j + 126) & 255
    uint8_t fromRows;     // light map byte = its row: sample 18 + k
    uint8_t fromOnes;     // light map all 1
  } const cases[] = {
      // The frame's first pixel has no sample before it and takes 0:
      // (0 + 126) >> 1, (0 + 18) >> 1, (0 + 1) >> 1.
      {0, 0, 63, 9, 0},
      {1, 0, (126 + 127) >> 1, 18, 1},
      // Column 130 samples column 0; the one before sampled 255.
      {130, 0, (255 + 0) >> 1, 18, 1},
      // A row starts with the last sample of the row above: column 319 gives 189.
      {0, 1, (189 + 126) >> 1, (18 + 19) >> 1, 1},
      {200, 198, (69 + 70) >> 1, 216, 1},
  };
  const Bytes columns = ColumnNumbers(), rows = RowNumbers(), ones(65536, 1), shade = ShowLight();
  painter.InterferenceBump(0, shade.data(), flatA.data(), flatB.data(), zeros.data(), columns.data());
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.fromColumns) << c.x << "," << c.y;
  painter.InterferenceBump(0, shade.data(), flatA.data(), flatB.data(), zeros.data(), rows.data());
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.fromRows) << c.x << "," << c.y;
  painter.InterferenceBump(0, shade.data(), flatA.data(), flatB.data(), zeros.data(), ones.data());
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.fromOnes) << c.x << "," << c.y;
}

TEST_F(InterferenceTest, SlopeShiftsTheTextureSample) {
  // A height of 4 at pixel (20, 10) and at (0, 11), the first pixel after (319, 10).
  Bytes mapA(65536, 0);
  mapA[20 * 256 + 10] = 4;
  mapA[0 * 256 + 11] = 4;
  struct {
    int32_t x, y;
    uint8_t column;  // (-170 - j + dx) & 255
    uint8_t row;     // (-90 - k + dy) & 255
  } const cases[] = {
      {21, 10, 65, 156},   // flat
      {19, 10, 71, 156},   // dx = 4
      {20, 10, 62, 152},   // dx = -4, dy = -4
      {20, 9, 66, 161},    // dy = 4
      {319, 10, 27, 156},  // dx = 4 from the next row's first pixel
      {318, 10, 24, 156},  // flat
  };
  const Bytes columns = ColumnNumbers(), rows = RowNumbers(), shade = ShowColour();
  painter.InterferenceBump(0, shade.data(), mapA.data(), flatB.data(), columns.data(), zeros.data());
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.column) << c.x << "," << c.y;
  painter.InterferenceBump(0, shade.data(), mapA.data(), flatB.data(), rows.data(), zeros.data());
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST_F(InterferenceTest, ShadesRows0To198AndClearsRow199) {
  const Bytes shade(65536, 0x77), texture = ColumnNumbers();
  Bytes mapA(65536), mapB(65536);
  painter.PrepareHeightMaps(texture.data(), mapA.data(), mapB.data());
  for (const int32_t t : {0, 333, -47}) {
    std::memset(BackBuffer, 0x55, FrameBytes);
    painter.InterferenceBump(t, shade.data(), mapA.data(), mapB.data(), texture.data(), texture.data());
    for (int32_t i = 0; i < FrameBytes; ++i) {
      ASSERT_EQ(BackBuffer[i], i < 199 * 320 ? 0x77 : 0) << "t " << t << " byte " << i;
    }
  }
}

// --- Two-light bump ---

class TwoLightTest : public BumpPainterTest {
 protected:
  Bytes flat = Bytes(FrameBytes, 5);
  Bytes colours = Bytes(FrameBytes, 0);
};

// t = 0: light 1 at column 82, row 50; light 2 at column -50, row 78. Light n
// samples light-map row bn + j and column an + k on a flat picture.
TEST_F(TwoLightTest, FlatPictureAddsTheTwoSamplesInsideTheMap) {
  struct {
    int32_t x, y;
    uint8_t lightsInside;  // light map all 1
    int32_t fromColumns;   // light map byte = its column (the sum before the limit)
    int32_t fromRows;      // light map byte = its row
  } const cases[] = {
      {10, 10, 1, 92, 60},            // light 2's column -40 is outside
      {10, 49, 1, 131, 60},           // ... still outside at column -1
      {10, 50, 2, 132 + 0, 60 + 88},  // light 2 enters at column 0
      {10, 60, 2, 142 + 10, 60 + 88},
      {177, 60, 2, 142 + 10, 227 + 255},
      {178, 60, 1, 142, 228},  // light 2's row 256 is outside
      {205, 60, 1, 142, 255},
      {206, 60, 0, 0, 0},  // both rows outside
      {300, 60, 0, 0, 0},  // ... for the whole strip of columns 256 ... 319
      {100, 173, 2, 255 + 123, 150 + 178},
      {100, 174, 1, 124, 178},  // light 1's column 256 is outside
  };
  const Bytes ones(65536, 1), columns = ColumnNumbers(), rows = RowNumbers(), shade = ShowLight();
  painter.TwoLightBump(0, shade.data(), colours.data(), ones.data(), flat.data());
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.lightsInside) << c.x << "," << c.y;
  painter.TwoLightBump(0, shade.data(), colours.data(), columns.data(), flat.data());
  for (const auto& c : cases) {
    EXPECT_EQ(Pixel(c.x, c.y), std::min(c.fromColumns, 255)) << c.x << "," << c.y;
  }
  painter.TwoLightBump(0, shade.data(), colours.data(), rows.data(), flat.data());
  for (const auto& c : cases) {
    EXPECT_EQ(Pixel(c.x, c.y), std::min(c.fromRows, 255)) << c.x << "," << c.y;
  }
}

// Each pixel of a row takes its own samples and shade, in order, across every
// strip of columns.
TEST_F(TwoLightTest, EveryPixelOfARowShowsItsOwnSample) {
  for (int32_t i = 0; i < FrameBytes; ++i) colours[i] = static_cast<uint8_t>(i * 7 + i / 320);
  const Bytes rows = RowNumbers(), light = ShowLight(), colour = ShowColour();
  painter.TwoLightBump(0, light.data(), colours.data(), rows.data(), flat.data());
  // At row 10 light 2 is outside (column -40); light 1 samples row 50 + x
  // until it leaves the map at column 206.
  for (int32_t x = 0; x < ScreenWidth; ++x) EXPECT_EQ(Pixel(x, 10), x < 206 ? 50 + x : 0) << x;
  painter.TwoLightBump(0, colour.data(), colours.data(), rows.data(), flat.data());
  for (int32_t y = 1; y < ScreenHeight - 1; y += 97) {
    for (int32_t x = 0; x < ScreenWidth; ++x) {
      EXPECT_EQ(Pixel(x, y), colours[y * ScreenWidth + x]) << x << "," << y;
    }
  }
}

TEST_F(TwoLightTest, SummedLightStopsAt255) {
  const Bytes bright(65536, 200), shade = ShowLight();
  painter.TwoLightBump(0, shade.data(), colours.data(), bright.data(), flat.data());
  EXPECT_EQ(Pixel(10, 60), 255);  // both lights: 400
  EXPECT_EQ(Pixel(10, 10), 200);  // light 1 only
}

TEST_F(TwoLightTest, SlopePushesBothSamplesByTwiceTheHeightDifference) {
  flat[30 * 320 + 20] = 8;  // pixel (20, 30) raised by 3
  struct {
    int32_t x, y;
    uint8_t column;  // 82 + k - 2 dy
    uint8_t row;     // 50 + j - 2 dx
  } const cases[] = {{19, 30, 112, 63}, {20, 29, 105, 70}, {20, 30, 118, 76}, {21, 30, 112, 71}};
  const Bytes columns = ColumnNumbers(), rows = RowNumbers(), shade = ShowLight();
  painter.TwoLightBump(0, shade.data(), colours.data(), columns.data(), flat.data());
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.column) << c.x << "," << c.y;
  painter.TwoLightBump(0, shade.data(), colours.data(), rows.data(), flat.data());
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST_F(TwoLightTest, ColourPictureChoosesTheShadeRow) {
  for (int32_t i = 0; i < FrameBytes; ++i) colours[i] = static_cast<uint8_t>(i % 251);
  const Bytes dark(65536, 0), shade = ShowColour();
  painter.TwoLightBump(0, shade.data(), colours.data(), dark.data(), flat.data());
  EXPECT_EQ(Pixel(10, 60), (60 * 320 + 10) % 251);
  EXPECT_EQ(Pixel(319, 198), (198 * 320 + 319) % 251);
}

TEST_F(TwoLightTest, ClearsRows0And199WhateverTheInputs) {
  const Bytes shade(65536, 0x77), light(65536, 9);
  for (int32_t i = 0; i < FrameBytes; ++i) flat[i] = static_cast<uint8_t>(i * 37);
  for (const int32_t t : {0, 411}) {
    std::memset(BackBuffer, 0x55, FrameBytes);
    painter.TwoLightBump(t, shade.data(), colours.data(), light.data(), flat.data());
    for (int32_t i = 0; i < FrameBytes; ++i) {
      const bool cleared = i < 320 || i >= 199 * 320;
      ASSERT_EQ(BackBuffer[i], cleared ? 0 : 0x77) << "t " << t << " byte " << i;
    }
  }
}

}  // namespace
