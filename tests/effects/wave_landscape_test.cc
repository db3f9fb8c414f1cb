#include "effects/wave_landscape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/frame_buffer.h"
#include "display/texture_slots.h"
#include "effects/bump_floor.h"
#include "effects/effect_fixtures.h"
#include "effects/effect_test.h"
#include "effects/ray_tables.h"
#include "engine3d/sine_tables.h"

namespace {

using effect_fixtures::Frame;
using effect_fixtures::NoiseMap;
using effect_fixtures::Pixel;

constexpr size_t TableBytes = 256 * 256;
constexpr int32_t SkyWidth = 512;
constexpr int32_t SkyHeight = 128;
constexpr uint8_t Untouched = 0xEE;

using Bytes = std::vector<uint8_t>;

// A sky picture whose every pixel is code(row, column).
template <typename Code>
Bytes SkyPicture(Code code) {
  Bytes sky(SkyWidth * SkyHeight);
  for (int32_t row = 0; row < SkyHeight; ++row) {
    for (int32_t column = 0; column < SkyWidth; ++column) {
      sky[row * SkyWidth + column] = static_cast<uint8_t>(code(row, column));
    }
  }
  return sky;
}

class WaveLandscapeTest : public FloorEffectTest {
 protected:
  void SetUp() override {
    FloorEffectTest::SetUp();
    std::memset(BackBuffer, Untouched, FrameBytes);
    // Shade entry (colour, level) = level: the lit colour is the wave level
    // and the fogged pixel shows the ray's fog level (below 256).
    for (size_t i = 0; i < TableBytes; ++i) shade[i] = static_cast<uint8_t>(i);
  }

  void Prepare() { PrepareWaveLandscape(colour.data(), shade.data(), sky.data()); }
  void DrawWithOffsetsAtZero(int32_t t) {
    FloorState.floorOffsetU = 0;
    FloorState.floorOffsetV = 0;
    DrawWaveLandscape(t);
  }
  Bytes colour = NoiseMap(7);
  Bytes shade = Bytes(TableBytes);
  Bytes sky = SkyPicture([](int32_t row, int32_t) { return row; });
};

TEST_F(WaveLandscapeTest, CameraNodsAndTurnsWithSceneTime) {
  struct Case {
    int32_t t, pitch, heading;
    uint32_t phase;
  } const cases[] = {{0, 200, 0, 0},
                     {256, 120, 64, 0},
                     {512, 40, 128, 0},
                     // The scene's first frame: CosineTable[724] = -273.
                     {-300, 98, 949, 212}};
  Prepare();
  for (const Case& c : cases) {
    const LandscapeView view = LandscapeViewAt(c.t);
    EXPECT_EQ(view.pitch, c.pitch) << c.t;
    EXPECT_EQ(view.heading, c.heading) << c.t;
    EXPECT_EQ(view.phase, c.phase) << c.t;
    DrawWaveLandscape(c.t);
    EXPECT_EQ(FloorState.pitch, c.pitch) << c.t;
    EXPECT_EQ(FloorState.heading, c.heading) << c.t;
  }
}

// Above each column's final top the frame shows the sky (its bottom row on
// the horizon row), or colour 0 in rows 0 ... 127 when there is no horizon,
// or else what the buffer held before.
TEST_F(WaveLandscapeTest, SkyAboveTheHorizonAndOldContentsAboveTheColumns) {
  struct Case {
    int32_t t, horizonRow;
  } const cases[] = {{0, -1}, {256, 1}, {512, 68}};
  Prepare();
  for (const Case& c : cases) {
    std::memset(BackBuffer, Untouched, FrameBytes);
    DrawWaveLandscape(c.t);
    ASSERT_EQ(FindHorizonRow(FloorState.pitch), c.horizonRow) << c.t;
    bool grown = false;
    for (int32_t x = 0; x < ScreenWidth; ++x) {
      ASSERT_GT(ColumnTop[x], c.horizonRow) << c.t;
      grown = grown || ColumnTop[x] < ScreenHeight - 1;
      for (int32_t y = 0; y < ColumnTop[x]; ++y) {
        const int32_t expected = y <= c.horizonRow               ? 127 - (c.horizonRow - y)
                                 : (c.horizonRow < 0 && y < 128) ? 0
                                                                 : Untouched;
        ASSERT_EQ(Pixel(x, y), expected) << "t " << c.t << " at " << x << "," << y;
      }
    }
    EXPECT_TRUE(grown) << c.t;
  }
  // The pitch-40 frame shows sky rows 59 ... 127.
  EXPECT_EQ(Pixel(0, 0), 59);
  EXPECT_EQ(Pixel(319, 68), 127);
}

TEST_F(WaveLandscapeTest, SkyColumnsScrollWithTheHeadingAndWrapAt512) {
  std::vector<int32_t> headingZero, heading194, heading300;
  for (int32_t column = 319; column >= 0; --column) headingZero.push_back(column);
  // Wraps after two columns, fewer than a word of the copy.
  for (int32_t column = 1; column >= 0; --column) heading194.push_back(column);
  for (int32_t column = 511; column >= 194; --column) heading194.push_back(column);
  for (int32_t column = 107; column >= 0; --column) heading300.push_back(column);
  for (int32_t column = 511; column >= 300; --column) heading300.push_back(column);
  struct Case {
    int32_t heading;
    const std::vector<int32_t>& columns;
  } const cases[] = {{0, headingZero}, {194, heading194}, {300, heading300}};
  // The column number is shown as its low byte in one picture and its high
  // bit in the other.
  const Bytes lowByte = SkyPicture([](int32_t, int32_t column) { return column & 255; });
  const Bytes highBit = SkyPicture([](int32_t, int32_t column) { return column >> 8; });
  for (const Case& c : cases) {
    FloorState.heading = c.heading;
    PrepareWaveLandscape(colour.data(), shade.data(), lowByte.data());
    PaintLandscapeSky(5);
    const Bytes low = Frame();
    PrepareWaveLandscape(colour.data(), shade.data(), highBit.data());
    PaintLandscapeSky(5);
    for (int32_t y = 0; y <= 5; ++y) {
      for (int32_t x = 0; x < ScreenWidth; ++x) {
        ASSERT_EQ(low[y * 320 + x] | (Pixel(x, y) << 8), c.columns[x])
            << "heading " << c.heading << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(Pixel(0, 6), Untouched);
  }
}

// Rows are cast nearest first, so in every column a pixel is last written by
// a ray no nearer than the one below it: going up, the fog level never rises.
TEST_F(WaveLandscapeTest, ColumnsOnlyGrowUpward) {
  Prepare();
  DrawWithOffsetsAtZero(512);
  const Bytes first = Frame();
  for (int32_t x = 0; x < ScreenWidth; ++x) {
    if (ColumnTop[x] == ScreenHeight - 1) {
      EXPECT_EQ(Pixel(x, 199), Untouched) << x;  // the nearest ray draws nothing
      continue;
    }
    for (int32_t y = ColumnTop[x]; y < ScreenHeight - 1; ++y) {
      ASSERT_LE(Pixel(x, y), Pixel(x, y + 1)) << x << "," << y;
    }
    EXPECT_LE(Pixel(x, 199), FogTable[40 + RowAngleTable[198]]) << x;
  }
  // columnTop starts again from the bottom in every frame.
  std::memset(BackBuffer, Untouched, FrameBytes);
  DrawWithOffsetsAtZero(512);
  EXPECT_EQ(Frame(), first);
}

TEST(FogShadeIndexTest, FogBeyondTheLastColourStopsAtTheTableEnd) {
  struct Case {
    uint32_t lit;
    int32_t fogLevel;
    uint32_t index;
  } const cases[] = {
      {0, 0, 0},         {254, 270, 65294},                     // reaches into colour 255's row, as the show draws it
      {255, 254, 65534}, {255, 255, 65535}, {255, 270, 65535},  // would be 14 bytes past the table
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FogShadeIndex(c.lit, c.fogLevel), c.index) << c.lit << " " << c.fogLevel;
  }
}

// Pitch 200 gives the nearest rows fog levels up to 270; every lit colour is
// 255. The shade table is an allocation of exactly 65,536 bytes, or one
// followed by 14 bytes that a read past its end would show.
TEST_F(WaveLandscapeTest, FogReadOfTheLastColourStaysInTheTable) {
  constexpr uint8_t LastEntry = 77, PastTheEnd = 99;
  for (const size_t tail : {size_t{0}, size_t{14}}) {
    Bytes block(TableBytes + tail, PastTheEnd);
    std::fill_n(block.begin(), TableBytes - 1, 255);
    block[TableBytes - 1] = LastEntry;
    PrepareWaveLandscape(colour.data(), block.data(), sky.data());
    std::memset(BackBuffer, Untouched, FrameBytes);
    DrawWithOffsetsAtZero(0);
    ASSERT_EQ(FloorState.pitch, 200);
    size_t lastEntries = 0;
    for (size_t i = 0; i < FrameBytes; ++i) {
      ASSERT_NE(BackBuffer[i], PastTheEnd) << i;
      if (BackBuffer[i] == LastEntry) ++lastEntries;
    }
    EXPECT_GT(lastEntries, 0u) << tail;
  }
}

}  // namespace
