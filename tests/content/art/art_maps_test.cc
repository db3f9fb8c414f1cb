// The maps that the effects wrap tile without seams; overlays, sprites and
// the band texture keep 0 for transparency; B9 keeps its height in bits 2-5;
// shapes drawn for a mode's pixels are round on the 4:3 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/art/art_flight.h"
#include "content/art/art_kit.h"
#include "content/art/art_pearl.h"
#include "content/art/art_plankton.h"
#include "content/art/art_reef.h"
#include "content/art/art_water.h"
#include "content/art/art_waves.h"
#include "content/paint/canvas.h"
#include "content/paint/colour_space.h"
#include "content/paint/text_render.h"

namespace content {
namespace {

// A map as values 0..1: grey maps as they stand, palette maps by the
// lightness of the colour they show.
using Values = std::vector<float>;

Values Grey(const std::vector<uint8_t>& map) {
  Values v;
  for (uint8_t b : map) v.push_back(b / 255.0f);
  return v;
}

Values Lightness(const std::vector<uint8_t>& map, const std::vector<uint8_t>& dac) {
  Values v;
  for (uint8_t b : map) {
    v.push_back(ToOkLab({FromDac(dac[3 * b]), FromDac(dac[3 * b + 1]), FromDac(dac[3 * b + 2])}).l);
  }
  return v;
}

// The mean difference across the wrap (last column to first) against the
// largest mean difference across any line of neighbouring columns inside:
// a map with a pattern in cells has lines of cell borders inside too, so
// only an edge worse than all of them is a seam.
struct SeamMeasure {
  float interior;
  float edge;
};

SeamMeasure Across(const Values& v, int w, int h) {
  auto line = [&](int a, int b) {
    double sum = 0;
    for (int y = 0; y < h; ++y) sum += std::fabs(v[y * w + a] - v[y * w + b]);
    return static_cast<float>(sum / h);
  };
  float worst = 0;
  for (int x = 0; x + 1 < w; ++x) worst = std::max(worst, line(x, x + 1));
  return {worst, line(w - 1, 0)};
}

SeamMeasure Down(const Values& v, int w, int h) {
  Values turned(v.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) turned[x * h + y] = v[y * w + x];
  }
  return Across(turned, h, w);
}

bool Seamless(const SeamMeasure& m) { return m.edge <= 1.1f * m.interior + 0.005f; }

TEST(SeamMeasure, FindsTheSeamOfAGradientAndNoneInASineWave) {
  Values gradient, wave;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 256; ++x) {
      gradient.push_back(x / 255.0f);
      wave.push_back(0.5f + 0.5f * std::sin(x * 6.2831853f / 256));
    }
  }
  EXPECT_FALSE(Seamless(Across(gradient, 256, 64)));
  EXPECT_TRUE(Seamless(Across(wave, 256, 64)));
}

struct TiledMap {
  BlockId block;
  std::optional<BlockId> palette;  // none: a grey map
  void (*make)(DataBlockSet&);
  int width, height;
  bool acrossWraps, downWraps;
};

class TilingMaps : public ::testing::TestWithParam<TiledMap> {};

TEST_P(TilingMaps, HaveNoSeamWhereTheEffectWrapsThem) {
  const TiledMap& p = GetParam();
  DataBlockSet blocks;
  p.make(blocks);
  const std::vector<uint8_t>& map = blocks[p.block.number];
  ASSERT_EQ(map.size(), static_cast<size_t>(p.width) * p.height);
  const Values v = p.palette ? Lightness(map, blocks[p.palette->number]) : Grey(map);
  if (p.acrossWraps) {
    const SeamMeasure m = Across(v, p.width, p.height);
    EXPECT_TRUE(Seamless(m)) << "edge " << m.edge << " interior " << m.interior;
  }
  if (p.downWraps) {
    const SeamMeasure m = Down(v, p.width, p.height);
    EXPECT_TRUE(Seamless(m)) << "edge " << m.edge << " interior " << m.interior;
  }
}

INSTANTIATE_TEST_SUITE_P(Show, TilingMaps,
                         ::testing::Values(TiledMap{block::B0, {}, MakeFlightArt, 256, 256, true, true},
                                           TiledMap{block::B1, block::P0, MakeFlightArt, 256, 256, true, true},
                                           TiledMap{block::B2, block::P0, MakeFlightArt, 256, 256, true, true},
                                           TiledMap{block::B10, {}, MakeFlightArt, 256, 256, true, true},
                                           TiledMap{block::B12, {}, MakeFlightArt, 256, 256, true, true},
                                           TiledMap{block::B3, block::P1, MakeWaterArt, 256, 256, true, true},
                                           TiledMap{block::B7, block::P6, MakeWavesArt, 256, 256, true, true},
                                           TiledMap{block::H, block::P6, MakeWavesArt, 512, 128, true, false},
                                           TiledMap{block::B8, block::P7, MakePearlArt, 256, 256, true, false},
                                           TiledMap{block::B9, block::P9, MakePlanktonArt, 256, 256, true, true},
                                           TiledMap{block::E1, {}, MakeReefArt, 256, 512, false, true},
                                           TiledMap{block::E2, {}, MakeReefArt, 256, 512, false, true}),
                         [](const auto& info) { return std::string(BlockName(info.param.block)); });

TEST(PlanktonTexture, HeightInBitsTwoToFiveRisesWithTheBrightnessOfItsColour) {
  DataBlockSet blocks;
  MakePlanktonArt(blocks);
  const std::vector<uint8_t>& dac = blocks[block::P9.number];
  // Within each hue's 64 entries the colours brighten with the index.
  for (int hue = 0; hue < 4; ++hue) {
    for (int step = 2; step < 64; ++step) {
      const Values pair =
          Lightness({static_cast<uint8_t>(hue * 64 + step - 1), static_cast<uint8_t>(hue * 64 + step)}, dac);
      EXPECT_LE(pair[0], pair[1] + 1e-4f) << "hue " << hue << " step " << step;
    }
  }
  std::vector<int> heights(16, 0);
  for (uint8_t b : blocks[block::B9.number]) ++heights[(b & 63) >> 2];
  int used = 0;
  for (int count : heights) used += count > 0;
  EXPECT_GE(used, 12) << "the relief uses few heights";
}

int Transparent(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  int zeros = 0;
  for (size_t i = from; i < to; ++i) zeros += bytes[i] == 0;
  return zeros;
}

TEST(Overlays, KeepZeroForTransparencyAroundOpaqueArtwork) {
  DataBlockSet blocks;
  MakeWaterArt(blocks);
  struct Part {
    BlockId block;
    size_t from, to;
    int leastTransparentPart;  // of the size
  };
  // C3 is laid whole, C4-C7 by their lower half, D by frames 0 (the end
  // card) and 1 (the emblem, a badge with rounded corners).
  const Part parts[] = {{block::C3, 0, 64000, 5},     {block::C4, 32000, 64000, 5}, {block::C5, 32000, 64000, 5},
                        {block::C6, 32000, 64000, 5}, {block::C7, 32000, 64000, 5}, {block::D, 0, 4995, 5},
                        {block::D, 4995, 9990, 100}};
  for (const Part& part : parts) {
    const std::vector<uint8_t>& bytes = blocks[part.block.number];
    const int zeros = Transparent(bytes, part.from, part.to);
    const int size = static_cast<int>(part.to - part.from);
    EXPECT_GT(zeros, size / part.leastTransparentPart)
        << BlockName(part.block) << " at " << part.from << " hides what lies beneath";
    EXPECT_GT(size - zeros, size / 20) << BlockName(part.block) << " at " << part.from << " shows nothing";
  }
}

TEST(BandTexture, HasHolesAndScales) {
  DataBlockSet blocks;
  MakeReefArt(blocks);
  const std::vector<uint8_t>& texture = blocks[block::E1.number];
  const int holes = Transparent(texture, 0, texture.size());
  EXPECT_GT(holes, 131072 / 20);
  EXPECT_LT(holes, 131072 / 2);
}

// Every mode fills the same 4:3 screen, so a pixel's height for its width
// follows from the mode's size alone.
TEST(PixelAspect, FollowsFromTheModesSizeOnAFourByThreeScreen) {
  const struct {
    int width, height;
    float tall;
  } modes[] = {{320, 200, 1.2f}, {360, 240, 1.125f}, {360, 360, 0.75f}, {640, 480, 1.0f}};
  for (const auto& mode : modes) {
    EXPECT_FLOAT_EQ(PixelAspect(mode.width, mode.height), mode.tall) << mode.width << "x" << mode.height;
  }
}

// Columns and rows of a mask that carry some coverage.
std::pair<int, int> InkedColumnsAndRows(const Mask& mask) {
  int columns = 0, rows = 0;
  for (int x = 0; x < mask.width; ++x) {
    bool any = false;
    for (int y = 0; y < mask.height; ++y) any |= mask.At(x, y) > 0.5f;
    columns += any;
  }
  for (int y = 0; y < mask.height; ++y) {
    bool any = false;
    for (int x = 0; x < mask.width; ++x) any |= mask.At(x, y) > 0.5f;
    rows += any;
  }
  return {columns, rows};
}

// A ring for tall pixels spans fewer rows than columns, by the pixels'
// aspect; corners of a rounded box reach as far into it across as down,
// counted on the screen.
TEST(ScreenShapes, AreRoundOnTheScreenForTheirPixels) {
  for (float aspect : {1.0f, PixelAspect(360, 240), Mode13hAspect}) {
    const auto [columns, rows] = InkedColumnsAndRows(Annulus(61, 20, 30, aspect));
    EXPECT_NEAR(static_cast<float>(columns) / rows, aspect, 0.05f) << aspect;
  }
  // Letters keep their width and lose rows: an O set for tall pixels is as
  // round on the screen as one set for square pixels.
  const auto [squareColumns, squareRows] = InkedColumnsAndRows(RenderText(Typeface::SerifBold, 60, "O"));
  const auto [tallColumns, tallRows] =
      InkedColumnsAndRows(RenderScreenText(Typeface::SerifBold, 60, "O", Mode13hAspect));
  EXPECT_NEAR(tallColumns, squareColumns, 2);
  EXPECT_NEAR(static_cast<float>(tallColumns) / tallRows, Mode13hAspect * squareColumns / squareRows, 0.05f);
  const Mask box = RoundedRectangle(100, 80, 24, Mode13hAspect);
  int across = 0, down = 0;
  while (box.At(across, 40) < 0.5f || box.At(across, 0) < 0.5f) ++across;  // first column inked at the top row
  while (box.At(0, down) < 0.5f) ++down;                                   // first row inked at the left column
  EXPECT_NEAR(down * Mode13hAspect, static_cast<float>(across), 2.0f);
}

}  // namespace
}  // namespace content
