// Whole frames of the fast effects held against plain renderings written
// straight from each effect's definition: per pixel, in the defined order,
// with 64-bit products cut to 32 bits where the 386 wraps. Noise inputs
// reach every table entry, slope and clipping case that artwork would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "display/frame_buffer.h"
#include "effects/band_effects.h"
#include "effects/bump_floor.h"
#include "effects/bump_painter.h"
#include "effects/effect_fixtures.h"
#include "effects/effect_test.h"
#include "effects/layer_painter.h"
#include "effects/ray_tables.h"
#include "effects/wave_landscape.h"
#include "engine3d/sine_tables.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t Width = 320;
constexpr int32_t Height = 200;
// A 256 x 256 map, so an index built from two values masked with 255 cannot leave it.
constexpr int32_t MapBytes = 65536;

// Scene times with both signs, a quarter-tick and a sixteenth-tick phase, and
// wraps of the 1024-entry angle tables.
const int32_t Times[] = {-300, -1, 0, 1, 5, 77, 1000, 4097, 123457};

using effect_fixtures::Frame;
using effect_fixtures::NoiseMap;

// Noise with some 0 bytes among the others (transparent band cells).
Bytes NoiseWithHoles(uint32_t seed, size_t size) {
  Bytes bytes = NoiseMap(seed, size);
  for (uint8_t& byte : bytes) {
    // ReferenceBand skips texture cells that are 0, so the holes test that the pixels behind them
    // are kept.
    if (byte < 40) byte = 0;
  }
  return bytes;
}

// Keeps the low 32 bits and reads them as signed: 3,229,155,328 becomes -1,065,811,968.
int32_t Cut32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
// The mask also wraps negative angles, -1 to 1023. The parameter has 64 bits so that sums of
// angles reach it without overflow.
int32_t SineOf(int64_t i) { return SineTable[i & 1023]; }
int32_t CosineOf(int64_t i) { return CosineTable[i & 1023]; }

void ExpectSameFrame(const Bytes& expected, int32_t t) {
  for (int32_t i = 0; i < FrameBytes; ++i) {
    ASSERT_EQ(BackBuffer[i], expected[i]) << "t " << t << " at column " << i % Width << ", row " << i / Width;
  }
}

class ReferenceFrameTest : public FloorEffectTest {
 protected:
  void SetUp() override {
    FloorEffectTest::SetUp();
    // The fill gives the buffer known contents, which the floor tests copy into their expected
    // frame. It has to follow the base set-up.
    std::memset(BackBuffer, 0xEE, FrameBytes);
  }
};

// The plane's view as the reference renderings keep it.
struct PlaneView {
  // ReferenceRow indexes the sine tables with heading unmasked, so whoever fills this in must keep
  // it in 0 ... 1023.
  int32_t pitch, heading, offsetU, offsetV;
};

// Map coordinates (u[x], v[x]) of every column of the row with ray angle a:
// the rightmost column gets the row's start point, each column to its left
// one more step.
void ReferenceRow(const PlaneView& view, int32_t a, int distanceShift, int fractionShift, int32_t u[], int32_t v[]) {
  const int64_t d = RayDistanceTable[a] >> distanceShift;
  const int64_t s = SineTable[view.heading], c = CosineTable[view.heading];
  const int32_t du = Cut32(d * s) >> fractionShift;
  const int32_t dv = Cut32(d * c) >> fractionShift;
  int32_t uNow = Cut32(view.offsetU - 320 * d * s - 320 * d * c) >> fractionShift;
  int32_t vNow = Cut32(view.offsetV + 320 * d * s - 320 * d * c) >> fractionShift;
  for (int32_t x = Width - 1; x >= 0; --x) {
    u[x] = uNow;
    v[x] = vNow;
    uNow = Cut32(int64_t{uNow} + du);
    vNow = Cut32(int64_t{vNow} + dv);
  }
}

int32_t ReferenceHorizon(int32_t pitch) {
  // Climbs from the bottom row while the ray angle is positive. It ends on the first row at or
  // above the horizon, or at -1 when every row looks down on the plane.
  int32_t row = Height - 1;
  while (row >= 0 && pitch + RowAngleTable[row] > 0) --row;
  return row;
}

TEST_F(ReferenceFrameTest, BumpFloorMatchesThePlainRendering) {
  const Bytes colour = NoiseMap(1), light = NoiseMap(2), height = NoiseMap(3), shade = NoiseMap(4),
              sky = NoiseMap(5, 512 * 128);
  Bytes slopeDown(MapBytes), slopeAcross(MapBytes);
  PrepareBumpFloor(colour.data(), light.data(), slopeDown.data(), slopeAcross.data(), height.data(), shade.data(),
                   sky.data());
  auto slope = [&](int32_t n, int32_t nearStep) {
    const int32_t c = height[n], near = height[(n - nearStep) & 65535], far = height[(n - 2 * nearStep) & 65535];
    return std::clamp((c - near) - ((far - near) >> 2), -128, 127);
  };

  PlaneView view = {0, 0, 0, 0};
  int32_t prevLight = 0;
  Bytes expected = Frame();
  for (const int32_t t : Times) {
    view.pitch = 300;
    view.heading = (-int64_t{t} >> 2) & 1023;
    view.offsetV = (view.offsetV + (view.heading & 255)) & 255;
    view.offsetU = (view.offsetU - (CosineOf(t) & 255)) & 255;
    ASSERT_EQ(ReferenceHorizon(view.pitch), -1);
    std::fill_n(expected.begin(), 128 * Width, 0);
    for (int32_t y = Height - 1; y >= 0; --y) {
      int32_t u[Width], v[Width];
      ReferenceRow(view, view.pitch + RowAngleTable[y], 7, 5, u, v);
      for (int32_t x = Width - 1; x >= 0; --x) {
        const int32_t ui = (u[x] >> 16) & 255, vi = (v[x] >> 16) & 255, i = vi * 256 + ui;
        const int32_t lx = (slope(i, 256) + ui + t) & 255;
        const int32_t ly = (slope(i, 1) + vi + t) & 255;
        const int32_t lightHere = light[ly * 256 + lx];
        const int32_t level = (lightHere + prevLight) >> 1;
        prevLight = lightHere;
        expected[y * Width + x] = shade[colour[i] * 256 + level];
      }
    }
    DrawBumpFloor(t);
    ExpectSameFrame(expected, t);
    EXPECT_EQ(PrevLight, prevLight) << t;
    EXPECT_EQ(FloorState.floorOffsetU, view.offsetU) << t;
    EXPECT_EQ(FloorState.floorOffsetV, view.offsetV) << t;
  }
}

TEST_F(ReferenceFrameTest, WaveLandscapeMatchesThePlainRendering) {
  const Bytes colour = NoiseMap(6), sky = NoiseMap(8, 512 * 128);
  // The last shade row is all 255, so the nearest rows' fog reads of the
  // last colour run up to the table's end.
  Bytes shade = NoiseMap(7);
  std::fill(shade.end() - 256, shade.end(), 255);
  PrepareWaveLandscape(colour.data(), shade.data(), sky.data());

  PlaneView view = {0, 0, 0, 0};
  // Kept across the frames, as the back buffer is: pixels that neither sky nor columns reach hold
  // what an earlier frame left there.
  Bytes expected = Frame();
  // Both sky cases occur: t = 0 gives pitch 200 and no horizon, t = 512 gives pitch 40 and a
  // horizon at row 68.
  for (const int32_t t : {-300, 0, 1, 77, 256, 300, 512, 700, 4097}) {
    view.pitch = 120 + ((80 * CosineOf(t)) >> 10);
    view.heading = (t >> 2) & 1023;
    const int32_t phase = t & 255;
    view.offsetV = (view.offsetV - (view.heading & 255)) & 255;
    view.offsetU = (view.offsetU - (CosineOf(t) & 255)) & 255;

    const int32_t horizon = ReferenceHorizon(view.pitch);
    if (horizon < 0) std::fill_n(expected.begin(), 128 * Width, 0);
    for (int32_t r = horizon; r >= 0; --r) {
      for (int32_t x = 0; x < Width; ++x) {
        // The picture's bottom row, 127, lies on the horizon, and its columns run from right to
        // left. With the horizon at 68, row 0 shows sky row 59; at heading 194, x = 319 shows
        // column 194 and x = 0 shows 513 & 511 = 1.
        expected[r * Width + x] = sky[(127 - (horizon - r)) * 512 + ((view.heading + 319 - x) & 511)];
      }
    }
    int32_t columnTop[Width];
    // Row 199 itself can never draw, since its top is at least 199 and so not above this start.
    std::fill_n(columnTop, Width, Height - 1);
    for (int32_t y = Height - 1; y >= 0; --y) {
      const int32_t a = view.pitch + RowAngleTable[y];
      // The angle falls from row to row going up, so nothing further up can be valid once it drops
      // below 1. The upper bound is not met here: pitch 200 gives at most 320.
      if (a < 1 || a > 511) break;
      int32_t u[Width], v[Width];
      ReferenceRow(view, a, 8, 13, u, v);
      for (int32_t x = Width - 1; x >= 0; --x) {
        const int32_t ui = (u[x] >> 8) & 255, vi = (v[x] >> 8) & 255;
        const int32_t pu = (phase + ui) & 255, pv = (phase + vi) & 255;
        const int32_t h = WaveHeightTable[pu] + WaveHeightTable[pv];
        // The table holds a drop below row y, so a larger h puts the top lower on the screen. Two
        // heights of at most 126 add up to 252, inside the table's 256 entries per ray.
        const int32_t top = y + HeightScaleTable[a * 256 + h];
        // Nearer rows come first, so a top that is level with or below the column's present top is
        // hidden behind them.
        if (top >= columnTop[x]) continue;
        const int32_t level = WaveShadeTable[pu] + WaveShadeTable[pv];
        const int32_t lit = shade[colour[vi * 256 + ui] * 256 + level];
        // Fog reads past the table's end stop at its last byte.
        const uint8_t final = shade[std::min(lit * 256 + FogTable[a], 65535)];
        // The run includes the old top row, so the farther ray overwrites the last pixel of the
        // nearer one.
        for (int32_t row = columnTop[x]; row >= top; --row) expected[row * Width + x] = final;
        columnTop[x] = top;
      }
    }
    DrawWaveLandscape(t);
    ExpectSameFrame(expected, t);
    for (int32_t x = 0; x < Width; ++x) ASSERT_EQ(ColumnTop[x], columnTop[x]) << t << " " << x;
  }
}

struct BandInputs {
  Bytes rowColours = NoiseMap(11, 200 * 256), backdrop = NoiseMap(12, FrameBytes), rowShades = NoiseMap(13, 200 * 256),
        texture = NoiseWithHoles(14, 512 * 256), relief = NoiseMap(15, 512 * 256), mix = NoiseMap(16);
};

// Draws the band of frame t into `frame` from the definition; `glass` picks
// the glass band's sideways swing and backdrop colouring.
void ReferenceBand(const BandInputs& in, int32_t t, bool glass, Bytes& frame) {
  for (int32_t y = 0; y < Height; ++y) {
    const int32_t w = 192 + ((SineOf(int64_t{t} + y) + CosineOf(128 - int64_t{t} - y)) >> 5);
    const int32_t textureRow = (ByteSineTable[(y + (-int64_t{t} >> 1)) & 255] - t) & 511;
    const int32_t xoff = glass ? (SineOf(4 * (int64_t{t} + y)) + CosineOf(2 * int64_t{y} - 2 * int64_t{t})) >> 5 : 0;
    const int32_t x0 = 32 + ((256 - w) >> 1) + xoff;
    const int32_t step = 65536 / w;
    int32_t accumulator = 0;
    for (int32_t k = 0; k < w; ++k, accumulator += step) {
      const int32_t n = textureRow * 256 + ((accumulator >> 8) & 255);
      const int32_t pixel = y * Width + x0 + k;
      if (in.texture[n] == 0 || pixel < 0 || pixel >= FrameBytes) continue;
      const int32_t rel = in.relief[n];
      const int32_t seen = y * Width + xoff + 100 + rel;
      const int32_t colour =
          glass ? (seen < FrameBytes ? in.backdrop[seen] : 0) : in.rowColours[256 * y + in.texture[n]];
      frame[pixel] = in.mix[colour * 256 + in.rowShades[256 * y + rel]];
    }
  }
}

TEST_F(ReferenceFrameTest, BandsMatchThePlainRendering) {
  const BandInputs in;
  const BandContext textured{in.rowColours.data(), in.rowShades.data(), in.texture.data(), in.relief.data(),
                             in.mix.data()};
  const BandContext glass{in.backdrop.data(), in.rowShades.data(), in.texture.data(), in.relief.data(), in.mix.data()};
  const Bytes background = NoiseMap(17, FrameBytes);
  for (const int32_t t : Times) {
    for (const bool isGlass : {false, true}) {
      Bytes expected = background;
      ReferenceBand(in, t, isGlass, expected);
      std::copy(background.begin(), background.end(), BackBuffer);
      isGlass ? DrawGlassBand(glass, t) : DrawTexturedBand(textured, t);
      SCOPED_TRACE(isGlass ? "glass" : "textured");
      ExpectSameFrame(expected, t);
    }
  }
}

// Pixel (j, r) of the wobbled picture: row r moves down by dv and column j
// right by du, in the picture's 256 x 256 repeat. Which picture columns
// neighbouring screen columns show apart depends on t mod 16 alone, so the
// times 0 ... 15 meet every such step.
TEST_F(ReferenceFrameTest, WobbleMatchesThePlainRendering) {
  const Bytes picture = NoiseMap(18);
  const WobblePairs pairs(picture.data());
  const LayerPainter painter;
  std::vector<int32_t> times(std::begin(Times), std::end(Times));
  for (int32_t t = 0; t < 16; ++t) times.push_back(t);
  for (const int32_t t : times) {
    Bytes expected(FrameBytes);
    for (int32_t r = 0; r < Height; ++r) {
      const int64_t a = SineOf(8 * r) >> 3;
      const int32_t dv = (SineOf(a + 8 * r + t) + CosineOf(-int64_t{t} - 32 * r)) >> 7;
      for (int32_t j = 0; j < Width; ++j) {
        const int32_t du = (CosineOf(int64_t{t} + 16 * j) + SineOf(-a - 16 * r - t)) >> 7;
        expected[r * Width + j] = picture[((r + dv) & 255) * 256 + ((j + du) & 255)];
      }
    }
    painter.WobblePicture(t, pairs);
    ExpectSameFrame(expected, t);
  }
}

TEST_F(ReferenceFrameTest, InterferenceBumpMatchesThePlainRendering) {
  const Bytes texture = NoiseMap(21), light = NoiseMap(22), shade = NoiseMap(23);
  Bytes mapA(MapBytes), mapB(MapBytes);
  const BumpPainter painter;
  painter.PrepareHeightMaps(texture.data(), mapA.data(), mapB.data());
  for (const int32_t t : Times) {
    const int64_t t64 = t;
    Bytes h(FrameBytes);
    for (int32_t r = 0; r < Height; ++r) {
      for (int32_t j = 0; j < Width; ++j) {
        const int64_t p = ((r + (t64 >> 2)) & 255) + 256 * ((j + (-t64 >> 4)) & 255);
        const int64_t q = ((r + (t64 >> 4)) & 255) + 256 * ((j + (-t64 >> 2)) & 255);
        h[r * Width + j] = mapA[p] | mapB[q];
      }
    }
    const int64_t lu = (SineOf(t64 >> 2) >> 2) - 130, lv = (CosineOf(-t64 >> 4) >> 3) - 110;
    const int64_t cu = (t64 >> 4) - 170, cv = (t64 >> 2) - 90;
    Bytes expected(FrameBytes, 0);
    int32_t previousLight = 0;  // none before the frame's first pixel
    for (int32_t k = 0; k < Height - 1; ++k) {
      for (int32_t j = 0; j < Width; ++j) {
        const int32_t here = h[k * Width + j];
        const int32_t dx = h[k * Width + j + 1] - here, dy = h[(k + 1) * Width + j] - here;
        const int32_t lightHere = light[((lv + k - dy) & 255) * 256 + ((lu + j - dx) & 255)];
        const int32_t level = (previousLight + lightHere) >> 1;
        previousLight = lightHere;
        const int32_t colour = texture[((cv - k + dy) & 255) * 256 + ((cu - j + dx) & 255)];
        expected[k * Width + j] = shade[colour * 256 + level];
      }
    }
    painter.InterferenceBump(t, shade.data(), mapA.data(), mapB.data(), texture.data(), light.data());
    ExpectSameFrame(expected, t);
  }
}

TEST_F(ReferenceFrameTest, TwoLightBumpMatchesThePlainRendering) {
  const Bytes shade = NoiseMap(31), colours = NoiseMap(32, FrameBytes), light = NoiseMap(33);
  // Smooth relief with noise on top: some pixels push their samples off the
  // map, others keep them on it.
  Bytes heights = NoiseMap(34, FrameBytes);
  // The largest value is 100 + 31 + 79 = 210, so the cast to a byte loses nothing.
  for (int32_t i = 0; i < FrameBytes; ++i) heights[i] = static_cast<uint8_t>(100 + (heights[i] >> 3) + (i % Width) / 4);
  const BumpPainter painter;
  for (const int32_t t : Times) {
    const int64_t t64 = t;
    const int32_t lightColumn[2] = {(CosineOf(2 * t64) >> 5) + 50, (SineOf(t64) >> 5) - 50};
    const int32_t lightRow[2] = {(SineOf(-2 * t64) >> 3) + 50, (CosineOf(t64) >> 3) - 50};
    Bytes expected(FrameBytes, 0);
    // Rows 0 and 199 are not drawn and stay 0.
    for (int32_t k = 1; k < Height - 1; ++k) {
      for (int32_t j = 0; j < Width; ++j) {
        const int32_t here = heights[k * Width + j];
        const int32_t dx = heights[k * Width + j + 1] - here;
        const int32_t dy = heights[(k + 1) * Width + j] - here;
        int32_t sum = 0;
        for (int32_t n = 0; n < 2; ++n) {
          // The screen row and dy select the column of the light map, the screen column and dx its
          // row. Slopes count double.
          const int32_t c = lightColumn[n] + k - 2 * dy, w = lightRow[n] + j - 2 * dx;
          // A sample off the map adds no light; it does not wrap round as in the interference
          // bump.
          if (c >= 0 && c <= 255 && w >= 0 && w <= 255) sum += light[w * 256 + c];
        }
        // Two lights can add up to 510. Without the limit, a sum such as 200 + 180 = 380 would
        // read from the next colour's shade row.
        expected[k * Width + j] = shade[colours[k * Width + j] * 256 + std::min(sum, 255)];
      }
    }
    painter.TwoLightBump(t, shade.data(), colours.data(), light.data(), heights.data());
    ExpectSameFrame(expected, t);
  }
}

}  // namespace
