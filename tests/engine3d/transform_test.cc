/*
 * Checks, to the exact integer, how vertices are projected, normals rotated and a frame number
 * picked. A vertex goes through the matrix and position into view coordinates; viewZ / 512 is its
 * depth, and viewX and viewY divided by that depth give the screen place around (160, 100).
 * screenX carries 16 fraction bits, screenY none. The matrices are simple, so the expected numbers
 * can be worked out by hand.
 */
#include "engine3d/transform.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace {

constexpr FrameMatrix ScaledIdentity = {1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
// Leaves the position alone to make the view coordinates, so a test can set viewX, viewZ and the
// negated viewY directly.
constexpr FrameMatrix ZeroMatrix = {};

Vertex At(int32_t x, int32_t y, int32_t z) {
  Vertex vertex;
  vertex.x = x;
  vertex.y = y;
  vertex.z = z;
  return vertex;
}

TEST(TransformVertexTest, ProjectsThroughTheScaledIdentity) {
  const FramePosition position = {0, 0, 102400};
  Vertex centre = At(0, 0, 0);
  TransformVertex(centre, position, ScaledIdentity);
  EXPECT_EQ(centre.depth, 200);
  EXPECT_EQ(centre.screenX, 160 * 65536);
  EXPECT_EQ(centre.screenY, 100);

  Vertex right = At(100, 0, 0);
  TransformVertex(right, position, ScaledIdentity);
  // 100 * 1024 = 102400, and 102400 / 200 = 512 pixels right of the centre column 160.
  EXPECT_EQ(right.viewX, 102400);
  EXPECT_EQ(right.screenX, (512 + 160) * 65536);

  Vertex up = At(0, 100, 0);
  TransformVertex(up, position, ScaledIdentity);
  EXPECT_EQ(up.viewY, -102400);
  EXPECT_EQ(up.screenY, 100 - 512);
}

struct DepthCase {
  const char* name;
  int32_t viewZ;
  int32_t depth;  // DepthClipped when out of range
};

class DepthLimitTest : public testing::TestWithParam<DepthCase> {};

TEST_P(DepthLimitTest, KeepsOnlyDepthsBetweenTheLimits) {
  Vertex vertex = At(0, 0, 0);
  // The low 16 bits are set, which a projected screenX never has, so an overwrite cannot go
  // unnoticed.
  vertex.screenX = 0x123456;
  vertex.screenY = -77;
  // An x of 168960 lands on column 168960 / 33 + 160 = 5280 at the near limit and, rounded down,
  // on 1 + 160 = 161 at the far one.
  TransformVertex(vertex, {33 * 512 * 10, 0, GetParam().viewZ}, ZeroMatrix);
  EXPECT_EQ(vertex.depth, GetParam().depth);
  if (GetParam().depth == DepthClipped) {
    EXPECT_EQ(vertex.screenX, 0x123456);
    EXPECT_EQ(vertex.screenY, -77);
  } else {
    EXPECT_EQ(vertex.screenX, (33 * 512 * 10 / GetParam().depth + 160) << 16);
    EXPECT_EQ(vertex.screenY, 100);
  }
}

// Both limits are inclusive: depths 33 and 131071 pass, while 16895 / 512 = 32 and 67108864 / 512
// = 131072 are clipped.
INSTANTIATE_TEST_SUITE_P(
    Limits, DepthLimitTest,
    testing::Values(DepthCase{"JustTooNear", 16895, DepthClipped}, DepthCase{"TheNearLimit", 16896, 33},
                    DepthCase{"TheFarLimit", 67108863, 131071}, DepthCase{"JustTooFar", 67108864, DepthClipped},
                    DepthCase{"JustBehindTheEye", -1, DepthClipped}, DepthCase{"BehindTheEye", -16896, DepthClipped},
                    DepthCase{"TheMostNegative", INT32_MIN, DepthClipped}),
    CaseName());

TEST(TransformVertexTest, ClippedVertexKeepsTheScreenPositionOfItsLastVisibleFrame) {
  Vertex vertex = At(0, 0, 0);
  TransformVertex(vertex, {33 * 40, 33 * 7, 16896}, ZeroMatrix);
  ASSERT_EQ(vertex.screenX, 200 << 16);
  ASSERT_EQ(vertex.screenY, 93);
  // 100 / 512 gives depth 0, which must be clipped before any division by it. The view coordinates
  // are still updated.
  TransformVertex(vertex, {5000, 6000, 100}, ZeroMatrix);
  EXPECT_EQ(vertex.depth, DepthClipped);
  EXPECT_EQ(vertex.viewX, 5000);
  EXPECT_EQ(vertex.viewY, -6000);
  EXPECT_EQ(vertex.screenX, 200 << 16);
  EXPECT_EQ(vertex.screenY, 93);
}

TEST(TransformVertexTest, ScreenXWrapsAsAPlain32BitShift) {
  Vertex vertex = At(0, 0, 0);
  // viewX / depth + 160 = 40160, beyond the 16-bit whole part.
  TransformVertex(vertex, {33 * 40000, 0, 16896}, ZeroMatrix);
  EXPECT_EQ(vertex.screenX, (40160 - 65536) * 65536);
}

TEST(TransformVertexTest, ProductsWrapAt32Bits) {
  Vertex vertex = At(0x10000, 0, 0);
  // 0x10000 * 0x10000 wraps to 0, leaving only the translation.
  TransformVertex(vertex, {0, 0, 102400}, {0, 0, 0x10000, 0, 0, 0, 0, 0, 0});
  // A product kept in 64 bits would push the depth far past 131071 and clip the vertex.
  EXPECT_EQ(vertex.depth, 200);
}

struct NormalCase {
  const char* name;
  Normal normal;
  int32_t envU, envV, envW;
};

class TransformNormalTest : public testing::TestWithParam<NormalCase> {};

TEST_P(TransformNormalTest, RotatesIntoEnvironmentCoordinates) {
  Normal normal = GetParam().normal;
  TransformNormal(normal, ScaledIdentity);
  EXPECT_EQ(normal.envU, GetParam().envU);
  EXPECT_EQ(normal.envV, GetParam().envV);
  EXPECT_EQ(normal.envW, GetParam().envW);
}

// 0x7F8000 is 127.5 with 16 fraction bits. A component of 256 moves it by 256 * 1024 * 32 = 128.0,
// so AlongX ends at 255.5, or 0xFF8000.
INSTANTIATE_TEST_SUITE_P(Normals, TransformNormalTest,
                         testing::Values(NormalCase{"Zero", {0, 0, 0}, 0x7F8000, 0x7F8000, 0x7F8000},
                                         NormalCase{"AlongX", {256, 0, 0}, 0xFF8000, 0x7F8000, 0x7F8000},
                                         // y is negated: 127.5 - 256*1024*32/65536 = -0.5
                                         NormalCase{"AlongYIsNegated", {0, 256, 0}, 0x7F8000, -0x8000, 0x7F8000},
                                         NormalCase{"AlongMinusZ", {0, 0, -256}, 0x7F8000, 0x7F8000, -0x8000}),
                         CaseName());

TEST(FrameAtTest, TakesTheTimeModuloTheFrameCount) {
  EXPECT_EQ(FrameAt(0, 3), 0);
  EXPECT_EQ(FrameAt(7, 3), 1);
  EXPECT_EQ(FrameAt(1000, 1), 0);
}

}  // namespace
