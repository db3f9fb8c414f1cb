/*
 * Checks SetupTriangle, StepOffset and FillTriangle against results worked out by hand. Make
 * builds triangles from whole coordinates, Fill and FillSolid draw them into the fixture's back
 * buffer, and the tests compare frames, single rows or pixel counts. The fills are clipped to the
 * global ClipWindow, so a test sets its window before drawing. A pixel shows one byte of the texel
 * offset, so checking both column and row takes two fills with the buffer cleared between them.
 */
#include "raster/triangle.h"

#include <gtest/gtest.h>

#include <string>

#include "raster/raster_fixture.h"
#include "support/case_names.h"

namespace {

struct Triangle {
  ScreenPoints x, y;
  AttributePair texture;
};

// Columns and texture coordinates become 16.16 values, so 10 is stored as 655360, while rows stay
// whole. The texture defaults to zeros for tests that look at coverage alone.
Triangle Make(std::array<std::pair<int32_t, int32_t>, 3> screen, std::array<std::pair<int32_t, int32_t>, 3> uv = {}) {
  Triangle t;
  for (int i = 0; i < 3; ++i) {
    t.x[i] = Fixed(screen[i].first);
    t.y[i] = screen[i].second;
    t.texture.p[i] = Fixed(uv[i].first);
    t.texture.q[i] = Fixed(uv[i].second);
  }
  return t;
}

// Long edge on the left: rows 11..20 cover columns 10..y; texel column
// 10(x - 10), row 10(y - 10).
const Triangle LeftExample = Make({{{10, 10}, {10, 20}, {20, 20}}}, {{{0, 0}, {0, 100}, {100, 100}}});
// Its mirror, long edge on the right: rows 11..20 cover 30 - y .. 20; texel
// column 10(20 - x), row 10(y - 10).
const Triangle RightExample = Make({{{20, 20}, {20, 10}, {10, 20}}}, {{{0, 100}, {0, 0}, {100, 100}}});

enum class Channel { Column, Row };

// Makes the texel column or row visible as the pixel's colour. The coordinates used in this file
// stay at 105 or below, so no drawn pixel can be mistaken for Background, 238.
void Fill(const Triangle& t, InterpolationRule rule, Channel channel) {
  if (channel == Channel::Column) {
    FillTriangle<1>(t.x, t.y, rule, {t.texture}, [](uint16_t o) { return uint8_t(o & 0xFF); });
  } else {
    FillTriangle<1>(t.x, t.y, rule, {t.texture}, [](uint16_t o) { return uint8_t(o >> 8); });
  }
}

// Every covered pixel becomes 1, which differs from Background, so DrawnPixels counts the coverage
// exactly.
void FillSolid(const Triangle& t, InterpolationRule rule) {
  FillTriangle<1>(t.x, t.y, rule, {t.texture}, [](uint16_t) { return uint8_t(1); });
}

// The vertices are given as indices 0 to 2 into the triangle. The rows are those left after
// clamping to the window.
struct SetupCase {
  const char* name;
  Triangle triangle;
  int32_t top, middle, bottom;
  bool longOnLeft;
  int32_t firstRow, lastRow;
};

class SetupTriangleTest : public testing::TestWithParam<SetupCase> {};

TEST_P(SetupTriangleTest, OrdersTheVerticesByRow) {
  const SetupCase& c = GetParam();
  // The window is passed in and nothing is drawn, so these cases need no back buffer.
  const ClipRectangle window = {0, 319, 0, 199, 320, 200};
  const std::optional<TriangleSetup> setup = SetupTriangle(c.triangle.x, c.triangle.y, window);
  // ASSERT, since the lines below read through the optional.
  ASSERT_TRUE(setup.has_value());
  EXPECT_EQ(setup->topVertex, c.top);
  EXPECT_EQ(setup->middleVertex, c.middle);
  EXPECT_EQ(setup->bottomVertex, c.bottom);
  EXPECT_EQ(setup->longOnLeft, c.longOnLeft);
  EXPECT_EQ(setup->firstRow, c.firstRow);
  EXPECT_EQ(setup->lastRow, c.lastRow);
}

// In these cases longOnLeft is true exactly when the bottom vertex follows the top one in the
// order 0, 1, 2, 0: top 0 and bottom 1 in LeftExample, but top 1 and bottom 0 in RightExample.
// Clamping shows in rows 199 to 250, which leave 199 alone, and in -5 to 20, which starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupTriangleTest,
    testing::Values(SetupCase{"LongEdgeLeft", LeftExample, 0, 2, 1, true, 10, 20},
                    SetupCase{"LongEdgeRight", RightExample, 1, 2, 0, false, 10, 20},
                    // Y0 = Y1 < Y2: vertex 1 is the top vertex.
                    SetupCase{"TopTie", Make({{{20, 10}, {10, 10}, {15, 30}}}), 1, 0, 2, true, 10, 30},
                    SetupCase{"FlatTopOnTheLastRow", Make({{{100, 199}, {110, 250}, {150, 199}}}), 2, 0, 1, false, 199,
                              199},
                    SetupCase{"CutAtTheTop", Make({{{10, -5}, {10, 20}, {20, 20}}}), 0, 2, 1, true, 0, 20},
                    // A flat bottom, its corners taken from each of the three
                    // vertices: of the two lowest the later one is the middle one.
                    SetupCase{"BottomTieFromVertex0", Make({{{15, 10}, {10, 30}, {20, 30}}}), 0, 2, 1, true, 10, 30},
                    SetupCase{"BottomTieFromVertex1", Make({{{20, 30}, {15, 10}, {10, 30}}}), 1, 2, 0, false, 10, 30},
                    SetupCase{"BottomTieFromVertex2", Make({{{10, 30}, {20, 30}, {15, 10}}}), 2, 1, 0, true, 10, 30}),
    CaseName());

TEST(SetupTriangleRejectTest, RefusesBackFacesDegenerateFacesAndFacesOutsideTheWindow) {
  const ClipRectangle window = {0, 319, 0, 199, 320, 200};
  // The first two fail on their signed area, -100 and 0. The other four are LeftExample moved out
  // of view, still front faces, so the window alone can refuse them.
  const std::vector<Triangle> rejected = {
      Make({{{10, 10}, {20, 20}, {10, 20}}}),     // clockwise
      Make({{{10, 10}, {20, 20}, {30, 30}}}),     // on one line
      Make({{{-30, 10}, {-30, 20}, {-20, 20}}}),  // left of column 0
      Make({{{330, 10}, {330, 20}, {340, 20}}}),  // right of column 319
      Make({{{10, -30}, {10, -20}, {20, -20}}}),  // above row 0
      Make({{{10, 210}, {10, 220}, {20, 220}}}),  // below row 199
  };
  for (size_t i = 0; i < rejected.size(); ++i) {
    EXPECT_FALSE(SetupTriangle(rejected[i].x, rejected[i].y, window).has_value()) << i;
  }
}

TEST(StepOffsetTest, PacksTheRowAndColumnBytesOfKSteps) {
  // No steps give no offset, whatever the gradients are.
  EXPECT_EQ(StepOffset(0x18000, 0x24000, 0), 0);
  // 3 * 1.5 = 4.5 and 3 * 2.25 = 6.75.
  EXPECT_EQ(StepOffset(0x18000, 0x24000, 3), 256 * 6 + 4);
  // -1.5 has whole part -2 (byte 254), -2.25 has -3 (byte 253).
  EXPECT_EQ(StepOffset(0x18000, 0x24000, -1), 256 * 253 + 254);
  // 3 * 0x7FFF0000 wraps to 0x7FFD0000: bits 16-23 are 0xFD either way.
  EXPECT_EQ(StepOffset(0x7FFF0000, 0, 3), 0xFD);
}

struct WindowCase {
  const char* name;
  int32_t left, right, top, bottom;
};

// Each cut passes through the box of columns and rows 10 to 20 that both examples fill. LeftCut
// hides columns 10 to 12, for instance, and TopCut hides rows 10 to 14.
const WindowCase Windows[] = {{"Whole", 0, 319, 0, 199},
                              {"LeftCut", 13, 319, 0, 199},
                              {"RightCut", 0, 16, 0, 199},
                              {"TopCut", 0, 319, 15, 199},
                              {"BottomCut", 0, 319, 0, 17}};

class ClippedFillTest : public RasterFixture, public testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    // The base class creates and clears the buffer first; the window comes after it so that the
    // case's limits are the ones in force.
    RasterFixture::SetUp();
    const WindowCase& w = GetParam();
    SetWindow(w.left, w.right, w.top, w.bottom);
  }
};

TEST_P(ClippedFillTest, LongEdgeOnTheLeftReadsTheTexelsOfTheUncutTriangle) {
  // The span is that of the uncut triangle; Expected does the clipping. The texel values depend on
  // the absolute column, so with LeftCut the first pixel of row 20 must be 10 * (13 - 10) = 30 and
  // not 0.
  const auto span = [](int32_t y) { return std::pair{10, y}; };
  Fill(LeftExample, InterpolationRule::Exact, Channel::Column);
  EXPECT_EQ(Frame(), Expected(10, 20, span, [](int32_t x, int32_t) { return uint8_t(10 * (x - 10)); }));
  // Without this, a pixel missed by the second fill would still show the column value from the
  // first.
  std::memset(BackBuffer, Background, FrameBytes);
  Fill(LeftExample, InterpolationRule::Exact, Channel::Row);
  EXPECT_EQ(Frame(), Expected(10, 20, span, [](int32_t, int32_t y) { return uint8_t(10 * (y - 10)); }));
}

TEST_P(ClippedFillTest, LongEdgeOnTheRightReadsTheTexelsOfTheUncutTriangle) {
  // The long edge is now at column 20, where the texel column is 0 and from which it grows
  // leftward: column 13 reads 70.
  const auto span = [](int32_t y) { return std::pair{30 - y, 20}; };
  Fill(RightExample, InterpolationRule::Exact, Channel::Column);
  EXPECT_EQ(Frame(), Expected(10, 20, span, [](int32_t x, int32_t) { return uint8_t(10 * (20 - x)); }));
  std::memset(BackBuffer, Background, FrameBytes);
  Fill(RightExample, InterpolationRule::Exact, Channel::Row);
  EXPECT_EQ(Frame(), Expected(10, 20, span, [](int32_t, int32_t y) { return uint8_t(10 * (y - 10)); }));
}

INSTANTIATE_TEST_SUITE_P(Windows, ClippedFillTest, testing::ValuesIn(Windows), CaseName());

using FillTest = RasterFixture;

TEST_F(FillTest, FirstExampleDraws65PixelsAndLeavesTheApexRowEmpty) {
  FillSolid(LeftExample, InterpolationRule::Exact);
  // Rows 11 to 20 have 2 to 11 pixels, which sum to 65. Row 10 spans column 10 to 10 and is too
  // narrow to draw.
  EXPECT_EQ(DrawnPixels(), 65);
  EXPECT_EQ(Row(10, 0, 319), std::vector<uint8_t>(320, Background));
}

TEST_F(FillTest, ClockwiseFaceDrawsNothing) {
  const Triangle clockwise = Make({{{10, 10}, {20, 20}, {10, 20}}});
  FillSolid(clockwise, InterpolationRule::Exact);
  FillSolid(clockwise, InterpolationRule::Reciprocal);
  EXPECT_EQ(Frame(), Blank());
}

TEST_F(FillTest, FlatTopTriangleUnderEitherRuleDraws125PixelsFromRow10) {
  const Triangle t = Make({{{20, 10}, {10, 10}, {15, 30}}});
  // Edges 15 -+ (30 - y) / 4; a row of d = 30 - y = 4k spans 15-k..15+k, the
  // three rows below it 14-k..15+k.
  const auto span = [](int32_t y) {
    // Rounding down moves the left edge one further out between multiples of 4: d = 5 gives 13.75
    // and 16.25, so 13..16. Rows with d = 4k hold 3 + 5 + 7 + 9 + 11 = 35 pixels for k = 1 to 5,
    // and the rows between them 3 * (2 + 4 + 6 + 8 + 10) = 90, together 125.
    const int32_t d = 30 - y, k = d / 4;
    return d % 4 == 0 ? std::pair{15 - k, 15 + k} : std::pair{14 - k, 15 + k};
  };
  const std::vector<uint8_t> expected = Expected(10, 30, span, [](int32_t, int32_t) { return uint8_t(1); });
  // Reciprocal steps the long edge by 5 * (65536 / 20) = 16380 a row instead of 16384, too small a
  // difference to change any column here.
  for (InterpolationRule rule : {InterpolationRule::Exact, InterpolationRule::Reciprocal}) {
    std::memset(BackBuffer, Background, FrameBytes);
    FillSolid(t, rule);
    EXPECT_EQ(DrawnPixels(), 125);
    EXPECT_EQ(Frame(), expected);
    EXPECT_EQ(Row(10, 9, 21), (std::vector<uint8_t>{Background, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, Background}));
  }
}

TEST_F(FillTest, MiddleRowOfWidthZeroDrawsNothing) {
  // At row 50 the edges are at 11 and about 11.5, both column 11, so the width is 0 and the whole
  // face is dropped. Row 70 runs from 11.8 to 12.1, and would have drawn two pixels if rows were
  // judged one by one.
  const Triangle t = Make({{{10, 0}, {11, 50}, {13, 100}}});
  FillSolid(t, InterpolationRule::Exact);
  FillSolid(t, InterpolationRule::Reciprocal);
  EXPECT_EQ(Frame(), Blank());
}

TEST_F(FillTest, FlatTopOnTheLastRowDrawsOnlyThatRow) {
  FillSolid(Make({{{100, 199}, {110, 250}, {150, 199}}}), InterpolationRule::Exact);
  std::vector<uint8_t> expected = Blank();
  // The row ends at 149 because the slope is truncated: 40 * 65536 / 51 gives 51400, and 51 rows
  // of that add 39.9994 to column 110, just short of 150.
  for (int32_t x = 100; x <= 149; ++x) expected[ScreenWidth * 199 + x] = 1;
  EXPECT_EQ(Frame(), expected);
}

TEST_F(FillTest, TrianglesOutsideTheWindowDrawNothing) {
  for (const auto& t : {Make({{{-30, 10}, {-30, 20}, {-20, 20}}}), Make({{{330, 10}, {330, 20}, {340, 20}}}),
                        Make({{{10, -30}, {10, -20}, {20, -20}}}), Make({{{10, 210}, {10, 220}, {20, 220}}})}) {
    FillSolid(t, InterpolationRule::Exact);
  }
  EXPECT_EQ(Frame(), Blank());
}

// Column gradient 10.5 per pixel: a cut row starts from base + StepOffset of
// the hidden pixels and adds StepOffset of each pixel's distance to that.
TEST_F(FillTest, LeftCutAddsTheStepOfTheHiddenPixels) {
  const Triangle t = Make({{{10, 10}, {10, 20}, {20, 20}}}, {{{0, 0}, {0, 100}, {105, 100}}});
  Fill(t, InterpolationRule::Exact, Channel::Column);
  EXPECT_EQ(Row(20, 10, 20), (std::vector<uint8_t>{0, 10, 21, 31, 42, 52, 63, 73, 84, 94, 105}));
  std::memset(BackBuffer, Background, FrameBytes);
  // Column 14 now reads 31 + 10 = 41 where the uncut row has 42, because 31.5 and 10.5 are rounded
  // down separately.
  SetWindow(13, 319, 0, 199);
  Fill(t, InterpolationRule::Exact, Channel::Column);
  // 31 = byte(3 * 10.5), then + byte(i * 10.5).
  EXPECT_EQ(Row(20, 13, 20), (std::vector<uint8_t>{31, 41, 52, 62, 73, 83, 94, 104}));
}

// Long edge on the right, column gradient 10.5 per pixel leftward, count 10:
// offset = base - StepOffset(11 - (xr0 - xl)) + StepOffset(11 - i).
TEST_F(FillTest, RightLongEdgeOffsetsCountFromTheMiddleRowWidth) {
  const Triangle t = Make({{{20, 20}, {20, 10}, {10, 20}}}, {{{0, 100}, {0, 0}, {105, 100}}});
  Fill(t, InterpolationRule::Exact, Channel::Column);
  EXPECT_EQ(Row(20, 10, 20), (std::vector<uint8_t>{105, 95, 84, 74, 63, 53, 42, 32, 21, 11, 0}));

  std::memset(BackBuffer, Background, FrameBytes);
  // The row now starts 7 columns from the long edge, so its first pixel is byte(11 * 10.5) -
  // byte(4 * 10.5) = 115 - 42 = 73, where the uncut row has 74.
  SetWindow(13, 319, 0, 199);
  Fill(t, InterpolationRule::Exact, Channel::Column);
  EXPECT_EQ(Row(20, 13, 20), (std::vector<uint8_t>{73, 63, 52, 42, 31, 21, 10, 0}));

  std::memset(BackBuffer, Background, FrameBytes);
  // A cut on the right leaves the remaining values as they were, since the formula uses the
  // unclipped right end, 20, and the left end has not moved.
  SetWindow(0, 17, 0, 199);
  Fill(t, InterpolationRule::Exact, Channel::Column);
  EXPECT_EQ(Row(20, 10, 18), (std::vector<uint8_t>{105, 95, 84, 74, 63, 53, 42, 32, Background}));
}

// With the middle row outside the window the Reciprocal gradient floors the
// opposite difference: floor(0 - 100.5) * -(65536 / 10) = 101 * 6553.
TEST_F(FillTest, ReciprocalGradientOfAMiddleRowOutsideTheWindowFloorsTheOtherWay) {
  Triangle t = Make({{{10, 10}, {10, 20}, {20, 20}}}, {{{0, 0}, {0, 100}, {100, 100}}});
  // The half texel makes the two directions of rounding differ: 100.5 goes down to 100, but -100.5
  // goes down to -101.
  t.texture.p[2] = Fixed(100) + 0x8000;
  Fill(t, InterpolationRule::Reciprocal, Channel::Column);
  // Inside: 100 * 6553 per pixel.
  EXPECT_EQ(Row(17, 10, 17), (std::vector<uint8_t>{0, 9, 19, 29, 39, 49, 59, 69}));
  std::memset(BackBuffer, Background, FrameBytes);
  // Hides the middle row, 20, but keeps row 17, so the same row can be compared. The gradient
  // grows from 655300 to 661853, from just under 10 texels per pixel to just over.
  SetWindow(0, 319, 0, 17);
  Fill(t, InterpolationRule::Reciprocal, Channel::Column);
  EXPECT_EQ(Row(17, 10, 17), (std::vector<uint8_t>{0, 10, 20, 30, 40, 50, 60, 70}));
}

}  // namespace
