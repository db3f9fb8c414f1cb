#include "effects/layer_painter.h"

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

// Differs from every value the tests draw over it: the overlay patterns reach only 64 and the
// sprites use 1, 2, 5 and 9. A pixel still holding it was therefore left alone.
constexpr uint8_t Background = 0xEF;

class LayerPainterTest : public EffectTest {
 protected:
  static void Fill(uint8_t value) { std::memset(BackBuffer, value, FrameBytes); }

  LayerPainter painter;
};

// --- Scrolling tiles ---

struct TileCase {
  int32_t t;
  int32_t screenRow;
  // In the cases below this is (screenRow - (t >> 1)) & 255: at t = 4, row 150 reads 150 - 2 =
  // 148, and row 0 wraps to 254.
  int32_t textureRow;
  // The tick with its low two bits dropped, modulo 256: t = 3 gives 0, t = 4 gives 4 and t = -4
  // gives 252.
  int32_t firstTextureColumn;
};

TEST_F(LayerPainterTest, TilesScrollDownEveryTwoTicksAndLeftByUnitsOfFour) {
  const TileCase cases[] = {
      {0, 0, 0, 0},   {0, 199, 199, 0}, {2, 0, 255, 0},  {2, 1, 0, 0},      {3, 0, 255, 0},
      {4, 0, 254, 4}, {4, 150, 148, 4}, {1024, 0, 0, 0}, {1024, 77, 77, 0}, {-4, 0, 2, 252},
  };
  const std::vector<uint8_t> rows = RowNumbers();
  const std::vector<uint8_t> columns = ColumnNumbers();
  for (const TileCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " row " << c.screenRow);
    painter.ScrollTiles(c.t, rows.data());
    for (int32_t x = 0; x < ScreenWidth; ++x) ASSERT_EQ(Pixel(x, c.screenRow), c.textureRow);
    painter.ScrollTiles(c.t, columns.data());
    // Texture columns from the first one on, round the 256 columns, for all 320.
    for (int32_t x = 0; x < ScreenWidth; ++x) {
      ASSERT_EQ(Pixel(x, c.screenRow), (c.firstTextureColumn + x) & 255) << "column " << x;
    }
  }
}

TEST_F(LayerPainterTest, TilesOverwriteEveryByte) {
  // Without this, a byte the painter skipped could go unnoticed by holding a suitable value
  // already.
  Fill(Background);
  const std::vector<uint8_t> texture(65536, 3);
  painter.ScrollTiles(37, texture.data());
  for (int32_t i = 0; i < FrameBytes; ++i) ASSERT_EQ(BackBuffer[i], 3) << i;
}

// --- Wobbling picture ---

struct WobbleCase {
  int32_t t;
  int32_t column;
  int32_t row;
  // Both picture coordinates are the screen position plus a sine offset, taken modulo 256.
  int32_t pictureRow;
  int32_t pictureColumn;
};

TEST_F(LayerPainterTest, WobbleSwaysRowsAndColumns) {
  const WobbleCase cases[] = {
      // t = 0, row 0: S[0] and C[0] give +8 on both axes.
      {0, 0, 0, 8, 8},
      // C[1008] = 1019: +7, and column 326 wraps to 70.
      {0, 319, 0, 8, 70},
      // Row 1: a = S[8] >> 3 = 6, dv = (S[14] + C[992]) >> 7 = (87 + 1004) >> 7 = 8;
      // du = (C[0] + S[-22]) >> 7 = (1024 - 137) >> 7 = 6.
      {0, 0, 1, 9, 6},
      // t = 512: S[512] = 0 and C[512] = -1024 give -8: row and column -8 wrap to 248.
      {512, 0, 0, 248, 248},
  };
  const WobblePairs rows(RowNumbers().data());
  const WobblePairs columns(ColumnNumbers().data());
  for (const WobbleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " pixel " << c.column << "," << c.row);
    painter.WobblePicture(c.t, rows);
    EXPECT_EQ(Pixel(c.column, c.row), c.pictureRow);
    painter.WobblePicture(c.t, columns);
    EXPECT_EQ(Pixel(c.column, c.row), c.pictureColumn);
  }
}

TEST_F(LayerPainterTest, WobbleRepeatsEvery1024Ticks) {
  std::vector<uint8_t> picture(65536);
  for (int32_t i = 0; i < 65536; ++i) picture[i] = static_cast<uint8_t>(i * 7 + (i >> 8) * 13);
  const WobblePairs pairs(picture.data());
  for (const int32_t t : {0, 77, -5, 2000}) {
    SCOPED_TRACE(t);
    painter.WobblePicture(t, pairs);
    const std::vector<uint8_t> first(BackBuffer, BackBuffer + FrameBytes);
    painter.WobblePicture(t + 1024, pairs);
    EXPECT_EQ(std::memcmp(first.data(), BackBuffer, FrameBytes), 0);
  }
}

// --- Overlays ---

class OverlayTest : public LayerPainterTest {
 protected:
  // Zero bytes are transparent, so each test sets only the bytes it expects to see.
  std::vector<uint8_t> picture = std::vector<uint8_t>(FrameBytes, 0);
};

TEST_F(OverlayTest, AllZeroPictureLeavesTheFrame) {
  for (int32_t i = 0; i < FrameBytes; ++i) BackBuffer[i] = static_cast<uint8_t>(i * 3);
  painter.OverlayPicture(picture.data(), 1);
  for (int32_t i = 0; i < FrameBytes; ++i) ASSERT_EQ(BackBuffer[i], static_cast<uint8_t>(i * 3));
}

TEST_F(OverlayTest, EveryPatternOfAFourByteGroupCopiesOnlyItsNonZeroBytes) {
  // Group g (columns 4g ... 4g + 3 of row 10) has byte b non-zero when bit b of g is set.
  for (int32_t group = 0; group < 16; ++group) {
    for (int32_t b = 0; b < 4; ++b) {
      // The values run from 1 to 64, never 0, and differ for each position, so a byte copied to
      // the wrong column shows. Group 5 (bits 0 and 2) puts 21 in column 20 and 23 in column 22.
      if (group & (1 << b)) picture[10 * ScreenWidth + 4 * group + b] = static_cast<uint8_t>(1 + b + 4 * group);
    }
  }
  Fill(Background);
  painter.OverlayPicture(picture.data(), 1);
  for (int32_t x = 0; x < ScreenWidth; ++x) {
    const int32_t group = x / 4, b = x % 4;
    const bool covered = group < 16 && (group & (1 << b));
    EXPECT_EQ(Pixel(x, 10), covered ? 1 + b + 4 * group : Background) << "column " << x;
  }
}

TEST_F(OverlayTest, GroupWithOneNonZeroByteChangesOnlyThatByte) {
  picture[40 * ScreenWidth + 8 + 1] = 0x07;  // the group 0x00, 0x07, 0x00, 0x00
  Fill(Background);
  painter.OverlayPicture(picture.data(), 1);
  EXPECT_EQ(Pixel(8, 40), Background);
  EXPECT_EQ(Pixel(9, 40), 0x07);
  EXPECT_EQ(Pixel(10, 40), Background);
  EXPECT_EQ(Pixel(11, 40), Background);
}

TEST_F(OverlayTest, LowerHalfStartsAtRow100) {
  // The last row of the upper half: it may appear only when the whole picture is asked for.
  picture[99 * ScreenWidth + 5] = 9;
  picture[100 * ScreenWidth + 5] = 9;
  picture[199 * ScreenWidth + 319] = 9;
  struct {
    int32_t whole;
    uint8_t row99;
  } const cases[] = {{0, Background}, {1, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.whole);
    Fill(Background);
    painter.OverlayPicture(picture.data(), c.whole);
    EXPECT_EQ(Pixel(5, 99), c.row99);
    EXPECT_EQ(Pixel(5, 100), 9);
    EXPECT_EQ(Pixel(319, 199), 9);
  }
}

// --- Sprites ---

TEST_F(OverlayTest, SpriteFrameOneCentredOnTheScreen) {
  constexpr int32_t Width = 111, Height = 45, FrameSize = Width * Height;
  std::vector<uint8_t> strip(2 * FrameSize, 1);          // frame 0 all 1
  std::fill(strip.begin() + FrameSize, strip.end(), 2);  // frame 1 all 2
  strip[4995] = 9;                                       // frame 1, row 0, column 0
  strip[4995 + 5 * Width + 7] = 0;                       // a transparent pixel
  Fill(Background);
  painter.DrawSprite(strip.data(), Width, Height, 160, 100, 1);
  for (int32_t y = 0; y < ScreenHeight; ++y) {
    for (int32_t x = 0; x < ScreenWidth; ++x) {
      const bool inside = x >= 105 && x <= 215 && y >= 78 && y <= 122;
      uint8_t expected = inside ? 2 : Background;
      if (x == 105 && y == 78) expected = 9;
      if (x == 112 && y == 83) expected = Background;
      ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(OverlayTest, SpritePastTheScreenEdgesIsClipped) {
  constexpr int32_t Width = 20, Height = 10;
  const std::vector<uint8_t> strip(Width * Height, 5);
  struct {
    int32_t centreX, centreY;
    int32_t left, top;  // where the sprite's first pixel lands
  } const cases[] = {{5, 3, -5, -2}, {315, 196, 305, 191}, {-100, 100, -110, 95}};
  // Half the size, 10 by 5, is subtracted from the centre. The second case leaves columns 305 to
  // 319 and rows 191 to 199 visible; the third ends at column -91, so the frame must stay
  // untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centreX << "," << c.centreY);
    Fill(Background);
    painter.DrawSprite(strip.data(), Width, Height, c.centreX, c.centreY, 0);
    for (int32_t y = 0; y < ScreenHeight; ++y) {
      for (int32_t x = 0; x < ScreenWidth; ++x) {
        const bool inside = x >= c.left && x < c.left + Width && y >= c.top && y < c.top + Height;
        ASSERT_EQ(Pixel(x, y), inside ? 5 : Background) << x << "," << y;
      }
    }
  }
}

}  // namespace
