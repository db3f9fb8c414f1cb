#include "content/art/art_plankton.h"

#include <cmath>

#include "content/art/art_kit.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"
#include "content/paint/shade_table.h"

namespace content {

namespace {

Palette PlanktonPalette() {
  Palette p;
  // Entry 0 stays black; each hue's ramp fills the rest of its 64.
  p.AddRamp(63, {{0, FromSrgb8(2, 10, 14)}, {0.5f, FromSrgb8(20, 120, 130)}, {1, FromSrgb8(200, 255, 245)}});
  p.AddRamp(64, {{0, FromSrgb8(4, 12, 4)}, {0.5f, FromSrgb8(70, 170, 60)}, {1, FromSrgb8(230, 255, 190)}});
  p.AddRamp(64, {{0, FromSrgb8(6, 4, 20)}, {0.5f, FromSrgb8(70, 70, 190)}, {1, FromSrgb8(210, 210, 255)}});
  p.AddRamp(64, {{0, FromSrgb8(16, 8, 2)}, {0.5f, FromSrgb8(220, 140, 50)}, {1, FromSrgb8(255, 240, 200)}});
  return p;
}

// Cells with domed bodies and a darker nucleus; the height follows the dome.
// The scene reads the map transposed, its columns down the screen's tall
// rows: 12 cells along them for 10 across keeps the cells round there.
uint8_t Plankton(int x, int y) {
  const float u = x / 256.0f, v = y / 256.0f;
  const CellDistance cell = TileCells(u, v, 12, 10, 91);
  const float membrane = Smoothstep(0.0f, 0.16f, cell.second - cell.nearest);
  const float nucleus = std::exp(-std::pow(cell.nearest / 0.16f, 2.0f));
  const float dome =
      Clamp01(membrane * (1 - 0.6f * cell.nearest) - 0.35f * nucleus + 0.05f * TileFbm(u, v, 16, 2, 0.5f, 92));
  static constexpr int Hues[] = {0, 1, 0, 2, 1, 0, 2, 3};
  const int hue = Hues[cell.id % 8];
  const float level = Clamp01(0.08f + 0.9f * dome) * 63;
  int step = static_cast<int>(level);
  if (level - step > BayerThreshold(x, y)) ++step;
  step = std::min(63, std::max(hue == 0 ? 1 : 0, step));
  return static_cast<uint8_t>(hue * 64 + step);
}

}  // namespace

void MakePlanktonArt(DataBlockSet& blocks) {
  const Palette palette = PlanktonPalette();
  SetBlock(blocks, block::P9, palette.ToDac());
  ShadeCurve curve;
  curve.identityLevel = 140;
  curve.shadowTint = {0.5f, 0.8f, 1.0f};
  curve.highlight = FromSrgb8(240, 255, 250);
  curve.highlightAmount = 0.8f;
  SetBlock(blocks, block::A5, BuildShadeTable(palette, curve));
  SetBlock(blocks, block::B9, MakeMap(256, 256, Plankton));
}

}  // namespace content
