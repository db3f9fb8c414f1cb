#include "host/picture/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace host {
namespace {

constexpr uint32_t Black = 0xFF000000u;

// A picture of noise over a palette of noise: neighbours differ, so a
// canvas pixel shows which source pixels it came from.
struct Source {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint32_t colours[256] = {};

  Source(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {
    uint32_t state = 12345;
    auto next = [&state] {
      state = state * 1103515245u + 12345u;
      return state >> 8;
    };
    for (uint32_t& colour : colours) colour = Black | (next() & 0xFFFFFFu);
    for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(next());
  }
  uint32_t At(int x, int y) const { return colours[pixels[static_cast<size_t>(y) * width + x]]; }
};

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Canvas Scaled(const Source& source, int width, int height, Scaling scaling) {
  PictureScaler scaler;
  scaler.Configure(source.width, source.height, width, height, scaling);
  Canvas canvas(width, height);
  scaler.Scale(source.pixels.data(), source.colours, canvas.pixels.data(), width);
  return canvas;
}

// The source pixel under the centre of picture pixel i, (i + 1/2) x
// source / picture, in one direction.
int Under(int i, int source, int picture) { return (2 * i + 1) * source / (2 * picture); }

struct Case {
  int sourceWidth, sourceHeight, canvasWidth, canvasHeight;
};
// Every mode's size on the video's canvas, on wide, square and tiny outputs.
const Case Cases[] = {
    {320, 200, 1440, 1080}, {360, 240, 1440, 1080}, {360, 360, 1440, 1080},
    {640, 480, 1440, 1080}, {320, 200, 1920, 1080}, {360, 240, 1000, 1000},
    {640, 480, 101, 75},    {320, 200, 64, 48},     {640, 400, 1280, 1024},
};

// Calls `check(x, y, px, py)` for every canvas pixel, px and py being the
// pixel's place in the picture, or -1 in the bars.
template <typename Check>
void ForEachPixel(const PictureRect& rect, const Canvas& canvas, Check check) {
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
      check(x, y, inside ? x - rect.x : -1, inside ? y - rect.y : -1);
    }
  }
}

TEST(PictureScalerTest, NearestShowsTheSourcePixelUnderEachCanvasPixelInsideBlackBars) {
  for (const Case& c : Cases) {
    const Source source(c.sourceWidth, c.sourceHeight);
    const Canvas canvas = Scaled(source, c.canvasWidth, c.canvasHeight, Scaling::Nearest);
    const PictureRect rect = FitFourByThree(c.canvasWidth, c.canvasHeight);
    int wrong = 0;
    ForEachPixel(rect, canvas, [&](int x, int y, int px, int py) {
      const uint32_t expected =
          px < 0 ? Black : source.At(Under(px, source.width, rect.width), Under(py, source.height, rect.height));
      if (canvas.At(x, y) != expected) ++wrong;
    });
    EXPECT_EQ(wrong, 0) << c.sourceWidth << "x" << c.sourceHeight << " on " << c.canvasWidth << "x" << c.canvasHeight;
  }
}

// Sharp: a canvas pixel whose neighbours on both sides, across and down,
// lie over the same source pixel shows that pixel's colour exactly; every
// other one blends only source pixels under its neighbourhood.
TEST(PictureScalerTest, SharpBlendsOnlyAtSourcePixelEdges) {
  for (const Case& c : Cases) {
    const Source source(c.sourceWidth, c.sourceHeight);
    const Canvas canvas = Scaled(source, c.canvasWidth, c.canvasHeight, Scaling::Sharp);
    const PictureRect rect = FitFourByThree(c.canvasWidth, c.canvasHeight);
    const bool enlarged = rect.width >= source.width && rect.height >= source.height;
    int wrongBars = 0, blurredInside = 0, outOfRange = 0, blended = 0;
    ForEachPixel(rect, canvas, [&](int x, int y, int px, int py) {
      const uint32_t colour = canvas.At(x, y);
      if (px < 0) {
        wrongBars += colour != Black;
        return;
      }
      const int left = Under(std::max(px - 1, 0), source.width, rect.width);
      const int right = Under(std::min(px + 1, rect.width - 1), source.width, rect.width);
      const int top = Under(std::max(py - 1, 0), source.height, rect.height);
      const int bottom = Under(std::min(py + 1, rect.height - 1), source.height, rect.height);
      const uint32_t under = source.At(Under(px, source.width, rect.width), Under(py, source.height, rect.height));
      blended += colour != under;
      if (left == right && top == bottom) {
        blurredInside += colour != under;
        return;
      }
      if (!enlarged) return;
      for (int shift = 0; shift < 24; shift += 8) {
        int low = 255, high = 0;
        for (int sy = top; sy <= bottom; ++sy) {
          for (int sx = left; sx <= right; ++sx) {
            const int v = static_cast<int>((source.At(sx, sy) >> shift) & 0xFF);
            low = std::min(low, v);
            high = std::max(high, v);
          }
        }
        const int v = static_cast<int>((colour >> shift) & 0xFF);
        outOfRange += v < low || v > high;
      }
    });
    const std::string name = std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " on " +
                             std::to_string(c.canvasWidth) + "x" + std::to_string(c.canvasHeight);
    EXPECT_EQ(wrongBars, 0) << name;
    EXPECT_EQ(blurredInside, 0) << name;
    EXPECT_EQ(outOfRange, 0) << name;
    // Unless the picture is a whole multiple, some edge pixels are blends.
    const bool wholeMultiple = rect.width % source.width == 0 && rect.height % source.height == 0;
    EXPECT_EQ(blended > 0, !wholeMultiple) << name;
  }
}

TEST(PictureScalerTest, SharpEqualsNearestAtWholeMultiples) {
  const Case wholeMultiples[] = {
      {320, 200, 1600, 1200}, {360, 240, 2880, 2160}, {640, 480, 640, 480}, {360, 360, 1440, 1080}, {7, 5, 140, 105}};
  for (const Case& c : wholeMultiples) {
    const Source source(c.sourceWidth, c.sourceHeight);
    EXPECT_EQ(Scaled(source, c.canvasWidth, c.canvasHeight, Scaling::Sharp).pixels,
              Scaled(source, c.canvasWidth, c.canvasHeight, Scaling::Nearest).pixels)
        << c.sourceWidth << "x" << c.sourceHeight;
  }
}

// Threads scale bands of rows into one canvas in any order; a band's first
// row must not depend on the row above it.
TEST(PictureScalerTest, RowsScaledOneByOneInAnyOrderMakeTheWholeCanvas) {
  for (const Scaling scaling : {Scaling::Sharp, Scaling::Nearest}) {
    const Source source(320, 200);
    const Canvas whole = Scaled(source, 1920, 1080, scaling);
    PictureScaler scaler;
    scaler.Configure(source.width, source.height, 1920, 1080, scaling);
    Canvas bands(1920, 1080);
    for (int y = 1079; y >= 0; --y) {
      scaler.ScaleRows(source.pixels.data(), source.colours, bands.pixels.data(), 1920, y, y + 1);
    }
    EXPECT_EQ(bands.pixels, whole.pixels);
  }
}

TEST(PictureScalerTest, ReconfiguringForAnotherModeScalesTheNewSize) {
  const Source small(320, 200), large(640, 480);
  PictureScaler scaler;
  Canvas canvas(1440, 1080);
  scaler.Configure(small.width, small.height, 1440, 1080, Scaling::Sharp);
  scaler.Scale(small.pixels.data(), small.colours, canvas.pixels.data(), 1440);
  scaler.Configure(large.width, large.height, 1440, 1080, Scaling::Sharp);
  scaler.Scale(large.pixels.data(), large.colours, canvas.pixels.data(), 1440);
  EXPECT_EQ(canvas.pixels, Scaled(large, 1440, 1080, Scaling::Sharp).pixels);
}

TEST(PictureScalerTest, DacComponentsExpandToEightBits) {
  uint8_t dac[768] = {};
  dac[3] = 63;  // colour 1: full red, no green, half blue
  dac[5] = 32;
  uint32_t colours[256];
  PackDacPalette(dac, colours);
  EXPECT_EQ(colours[0], Black);
  EXPECT_EQ(colours[1], 0xFFFF0082u);  // 32 -> 128 + 2
}

}  // namespace
}  // namespace host
