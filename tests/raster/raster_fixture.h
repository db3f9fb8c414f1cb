// The back buffer for the fill tests, cleared to a colour no test draws, and
// expected images built from the rows and values a test states.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "display/frame_buffer.h"

constexpr uint8_t Background = 0xEE;

inline int32_t Fixed(int32_t whole) { return whole * 65536; }

class RasterFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateBackBuffer(), 1);
    std::memset(BackBuffer, Background, FrameBytes);
  }
  void TearDown() override { ReleaseBackBuffer(); }

  static std::vector<uint8_t> Frame() { return {BackBuffer, BackBuffer + FrameBytes}; }
  static std::vector<uint8_t> Blank() { return std::vector<uint8_t>(FrameBytes, Background); }
  static void SetWindow(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    ClipWindow = {left, right, top, bottom, right - left + 1, bottom - top + 1};
  }
  static int DrawnPixels() {
    int drawn = 0;
    for (int32_t i = 0; i < FrameBytes; ++i) drawn += BackBuffer[i] != Background;
    return drawn;
  }
  static std::vector<uint8_t> Row(int32_t y, int32_t fromX, int32_t toX) {
    return {RowTable[y] + fromX, RowTable[y] + toX + 1};
  }

  // The image of a triangle whose unclipped span on row y is
  // span(y) = (xl0, xr0), for rows first..last, clipped to the ClipWindow:
  // a row draws xl..xr only when xr - xl >= 1 after clamping.
  static std::vector<uint8_t> Expected(int32_t first, int32_t last,
                                       const std::function<std::pair<int32_t, int32_t>(int32_t)>& span,
                                       const std::function<uint8_t(int32_t, int32_t)>& value) {
    std::vector<uint8_t> image = Blank();
    const ClipRectangle& w = ClipWindow;
    for (int32_t y = std::max(first, w.top); y <= std::min(last, w.bottom); ++y) {
      const auto [xl0, xr0] = span(y);
      const int32_t xl = std::max(xl0, w.left), xr = std::min(xr0, w.right);
      if (xr - xl < 1) continue;
      for (int32_t x = xl; x <= xr; ++x) image[ScreenWidth * y + x] = value(x, y);
    }
    return image;
  }
};
