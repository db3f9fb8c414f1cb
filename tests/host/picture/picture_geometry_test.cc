#include "host/picture/picture_geometry.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(PictureGeometryTest, FourByThreePictureInOutputsOfEveryShape) {
  struct Case {
    int width, height;
    PictureRect expected;
  };
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600}},        // exactly 4:3
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {1000, 1000, {0, 125, 1000, 750}},   // square: bars above and below
      {640, 1200, {0, 360, 640, 480}},     // tall
      {1280, 1024, {0, 32, 1280, 960}},    // 5:4
      {1001, 600, {100, 0, 800, 600}},     // odd leftover: the extra pixel goes right
      {101, 75, {0, 0, 100, 75}},          // rounding down keeps it inside
      {3, 2, {0, 0, 2, 2}},                // tiny: 8/3 rounds down
  };
  for (const Case& c : cases) {
    const PictureRect rect = FitFourByThree(c.width, c.height);
    EXPECT_EQ(rect, c.expected) << c.width << "x" << c.height;
    EXPECT_LE(rect.x + rect.width, c.width);
    EXPECT_LE(rect.y + rect.height, c.height);
  }
}

TEST(PictureGeometryTest, DefaultWindowIsTheLargestFourByThreeInEightyPercentOfTheDesktop) {
  EXPECT_EQ(DefaultWindowSize(1920, 1080), (PictureSize{1152, 864}));  // 80%: 1536x864
  EXPECT_EQ(DefaultWindowSize(1280, 1024), (PictureSize{1024, 768}));  // 80%: 1024x819
  EXPECT_EQ(DefaultWindowSize(1024, 768), (PictureSize{818, 614}));    // 80%: 819x614
}

TEST(PictureGeometryTest, PrescaleFactorsForEachModeSize) {
  struct Case {
    int sourceWidth, sourceHeight, pictureWidth, pictureHeight;
    PictureSize expected;
  };
  const Case cases[] = {
      // A 1440x1080 picture: 320 -> 5 x 320 = 1600, 200 -> 6 x 200 = 1200.
      {320, 200, 1440, 1080, {5, 6}},
      {360, 240, 1440, 1080, {4, 5}},
      {360, 360, 1440, 1080, {4, 3}},
      {640, 480, 1440, 1080, {3, 3}},
      {640, 400, 1440, 1080, {3, 3}},  // text mode
      // Exact multiples need no more.
      {320, 200, 960, 600, {3, 3}},
      {640, 480, 640, 480, {1, 1}},
      // A picture smaller than the source: no enlargement.
      {640, 480, 320, 240, {1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrescaleFactors(c.sourceWidth, c.sourceHeight, c.pictureWidth, c.pictureHeight, 16384), c.expected)
        << c.sourceWidth << "x" << c.sourceHeight << " in " << c.pictureWidth << "x" << c.pictureHeight;
  }
  // The renderer's texture limit caps the factors.
  EXPECT_EQ(PrescaleFactors(320, 200, 4000, 3000, 2048), (PictureSize{6, 10}));
}
}  // namespace
}  // namespace host
