/*
 * Checks the pose computed for a given time: a rotation matrix based on the sine tables and a
 * position under constant acceleration. The tables are filled at the start of a suite, before a
 * pose is asked for. The arithmetic is in integers, so the expected values pin down the rounding
 * as well as the formula.
 */
#include "engine3d/flight.h"

#include <gtest/gtest.h>

#include "engine3d/sine_tables.h"
#include "support/case_names.h"

namespace {

class FlightTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { BuildSineTables(); }
};

struct MatrixCase {
  const char* name;
  int32_t t;
  FrameMatrix matrix;
};

class FlightMatrixTest : public FlightTest, public testing::WithParamInterface<MatrixCase> {};

TEST_P(FlightMatrixTest, SpinsOnceEvery512TimeUnits) {
  const FrameMatrix m = ComputeFlightPose(GetParam().t, {}).matrix;
  const FrameMatrix& e = GetParam().matrix;
  EXPECT_EQ(m.m0, e.m0);
  EXPECT_EQ(m.m1, e.m1);
  EXPECT_EQ(m.m2, e.m2);
  EXPECT_EQ(m.m3, e.m3);
  EXPECT_EQ(m.m4, e.m4);
  EXPECT_EQ(m.m5, e.m5);
  EXPECT_EQ(m.m6, e.m6);
  EXPECT_EQ(m.m7, e.m7);
  EXPECT_EQ(m.m8, e.m8);
}

// The table index is 2 * t, so 128 gives 256, a quarter of the 1024 entries, and 512 wraps to 0.
// The first three elements are scaled by 112 / 100 and truncated toward zero: -1024 * 112 / 100 =
// -1146.
INSTANTIATE_TEST_SUITE_P(Angles, FlightMatrixTest,
                         testing::Values(MatrixCase{"AtTheStart", 0, {-1146, 0, 0, 0, 1024, 0, 0, 0, 1024}},
                                         MatrixCase{"AQuarterTurn", 128, {0, 0, 1146, -1024, 0, 0, 0, 1024, 0}},
                                         MatrixCase{"AWholeTurn", 512, {-1146, 0, 0, 0, 1024, 0, 0, 0, 1024}},
                                         // k = 2: s = 12, c = 1023; q = -144 >> 10 = -1, w = -12276 >> 10 = -12.
                                         MatrixCase{"OneTimeUnit",
                                                    1,
                                                    {(-1023 * 112) / 100, ((-12276 >> 10) * 112) / 100, 112 / 100, -12,
                                                     (1023 * 1023) >> 10, -12, 0, 12, 1023}}),
                         CaseName());

TEST_F(FlightTest, StartsAtTheStartPositionPushed256Forward) {
  const FramePosition p = ComputeFlightPose(0, {}).position;
  EXPECT_EQ(p.tx, 0);
  EXPECT_EQ(p.ty, 0);
  EXPECT_EQ(p.tz, 256);
}

// The product ax * t * t is formed first and then halved by division: at t = 3, -9 / 2 gives -4,
// where a right shift would give -5 and halving ax first would give 0.
TEST_F(FlightTest, HalvesTheAccelerationTermTowardZero) {
  FlightPath path;
  path.ax = -1;
  EXPECT_EQ(ComputeFlightPose(1, path).position.tx, 0);  // -1 / 2 is 0, not -1
  path = {};
  path.x0 = 5;
  path.vx = 3;
  path.ax = -1;
  path.y0 = -7;
  path.ay = 3;
  path.z0 = 4096000;
  path.vz = -5200;
  EXPECT_EQ(ComputeFlightPose(3, path).position.tx, 5 + 9 - 4);  // -9 / 2 = -4
  EXPECT_EQ(ComputeFlightPose(3, path).position.ty, -7 + 13);    // 27 / 2 = 13
  EXPECT_EQ(ComputeFlightPose(3, path).position.tz, 4096000 - 15600 + 256);
}

}  // namespace
