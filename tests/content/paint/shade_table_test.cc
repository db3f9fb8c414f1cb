// Shade tables built from a palette of ramps: they stay within the palette,
// darken towards level 0 and hold each colour at the identity level.
#include "content/paint/shade_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/art/art_flight.h"
#include "content/art/art_pearl.h"
#include "content/art/art_plankton.h"
#include "content/art/art_reef.h"
#include "content/art/art_waves.h"
#include "content/paint/colour_space.h"
#include "content/paint/palette.h"

namespace content {
namespace {

float Lightness(const uint8_t* dac, int index) {
  const LinearRgb c{FromDac(dac[3 * index]), FromDac(dac[3 * index + 1]), FromDac(dac[3 * index + 2])};
  return ToOkLab(c).l;
}

Palette ThreeRamps() {
  Palette p;
  p.AddRamp(12, {{0, FromSrgb8(10, 0, 0)}, {0.5f, FromSrgb8(200, 40, 40)}, {1, FromSrgb8(255, 220, 220)}});
  p.AddRamp(12, {{0, FromSrgb8(0, 10, 0)}, {0.5f, FromSrgb8(40, 200, 40)}, {1, FromSrgb8(220, 255, 220)}});
  p.AddRamp(12, {{0, FromSrgb8(0, 0, 10)}, {0.5f, FromSrgb8(40, 40, 200)}, {1, FromSrgb8(220, 220, 255)}});
  return p;
}

TEST(ShadeTable, IndexesOnlyTheUsedEntriesOfItsPalette) {
  const Palette palette = ThreeRamps();
  const std::vector<uint8_t> table = BuildShadeTable(palette, ShadeCurve{});
  ASSERT_EQ(table.size(), 65536u);
  for (size_t i = 0; i < table.size(); ++i) {
    ASSERT_GE(table[i], 1) << "entry " << i << " is the transparent index";
    ASSERT_LT(table[i], palette.Size()) << "entry " << i << " past the palette's ramps";
  }
}

TEST(ShadeTable, EachRampColourIsItselfAtTheIdentityLevelAndBlackestAtZero) {
  const Palette palette = ThreeRamps();
  ShadeCurve curve;
  curve.identityLevel = 140;
  const std::vector<uint8_t> table = BuildShadeTable(palette, curve);
  const std::vector<uint8_t> dac = palette.ToDac();
  auto sameColour = [&](int a, int b) {
    return dac[3 * a] == dac[3 * b] && dac[3 * a + 1] == dac[3 * b + 1] && dac[3 * a + 2] == dac[3 * b + 2];
  };
  for (int colour = 1; colour < palette.Size(); ++colour) {
    EXPECT_TRUE(sameColour(table[colour * 256 + 140], colour)) << colour;
    // Level 0 is black: one of the ramps' dark ends, whatever the colour.
    const uint8_t dark = table[colour * 256];
    EXPECT_TRUE(dark == 1 || dark == 13 || dark == 25) << colour << " gives " << int{dark};
  }
}

// Every shade table of the show, with its palette: within the palette's
// used entries, and never lighter at a lower level than at a higher one
// (within one step of rounding) from the identity level downwards.
struct ShowTable {
  BlockId table;
  BlockId palette;
  void (*make)(DataBlockSet&);
  int identityLevel;
};

class ShowShadeTables : public ::testing::TestWithParam<ShowTable> {};

TEST_P(ShowShadeTables, StayInTheirPaletteAndDarkenTowardsLevelZero) {
  const ShowTable& p = GetParam();
  DataBlockSet blocks;
  p.make(blocks);
  const std::vector<uint8_t>& table = blocks[p.table.number];
  const std::vector<uint8_t>& dac = blocks[p.palette.number];
  ASSERT_EQ(table.size(), 65536u);
  ASSERT_EQ(dac.size(), 768u);
  int used = 255;
  while (used > 0 && dac[3 * used] + dac[3 * used + 1] + dac[3 * used + 2] == 0) --used;
  float darkest = 1;
  for (int i = 1; i <= used; ++i) darkest = std::min(darkest, Lightness(dac.data(), i));
  for (int colour = 1; colour <= used; ++colour) {
    float previous = 2.0f;
    for (int level = p.identityLevel; level >= 0; --level) {
      const uint8_t entry = table[colour * 256 + level];
      ASSERT_GE(entry, 1);
      ASSERT_LE(entry, used);
      const float l = Lightness(dac.data(), entry);
      ASSERT_LE(l, previous + 0.02f) << BlockName(p.table) << " colour " << colour << " level " << level;
      previous = std::min(previous, l);
    }
    // Level 0 is as dark as the palette goes, or at least half as light.
    EXPECT_LE(Lightness(dac.data(), table[colour * 256]),
              std::max(darkest, Lightness(dac.data(), colour) * 0.5f) + 0.02f)
        << BlockName(p.table) << " colour " << colour;
  }
}

INSTANTIATE_TEST_SUITE_P(Show, ShowShadeTables,
                         ::testing::Values(ShowTable{block::A0, block::P0, MakeFlightArt, 150},
                                           ShowTable{block::A2, block::P4, MakeReefArt, 150},
                                           ShowTable{block::A3, block::P6, MakeWavesArt, 150},
                                           ShowTable{block::A4, block::P7, MakePearlArt, 140},
                                           ShowTable{block::A5, block::P9, MakePlanktonArt, 140}),
                         [](const auto& info) { return std::string(BlockName(info.param.table)); });

}  // namespace
}  // namespace content
