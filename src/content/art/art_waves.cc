#include "content/art/art_waves.h"

#include <cmath>

#include "content/art/art_kit.h"
#include "content/paint/canvas.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"
#include "content/paint/shade_table.h"

namespace content {

namespace {

struct SeaRamps {
  int deep, teal, foam, violet, glow, gold;
};

Palette DuskPalette(SeaRamps& r) {
  Palette p;
  r.deep = p.AddRamp(56, {{0, FromSrgb8(2, 3, 10)}, {0.5f, FromSrgb8(18, 40, 96)}, {1, FromSrgb8(120, 160, 230)}});
  r.teal = p.AddRamp(48, {{0, FromSrgb8(2, 8, 10)}, {0.5f, FromSrgb8(22, 104, 120)}, {1, FromSrgb8(160, 240, 235)}});
  r.foam = p.AddRamp(32, {{0, FromSrgb8(20, 24, 36)}, {0.5f, FromSrgb8(170, 180, 200)}, {1, FromSrgb8(255, 252, 245)}});
  r.violet = p.AddRamp(40, {{0, FromSrgb8(6, 4, 14)}, {0.5f, FromSrgb8(80, 56, 128)}, {1, FromSrgb8(210, 180, 240)}});
  r.glow = p.AddRamp(40, {{0, FromSrgb8(20, 6, 10)}, {0.5f, FromSrgb8(230, 110, 90)}, {1, FromSrgb8(255, 210, 170)}});
  r.gold = p.AddRamp(32, {{0, FromSrgb8(20, 12, 4)}, {0.5f, FromSrgb8(240, 170, 70)}, {1, FromSrgb8(255, 245, 210)}});
  return p;
}

// The sea's colour map: deep water with lighter teal swells; on the crests,
// foam in broad flecked patches that thin out into lace along the troughs.
uint8_t SeaColour(const SeaRamps& r, int x, int y) {
  const float u = x / 256.0f, v = y / 256.0f;
  const float swell = TileFbm(u, v, 4, 4, 0.5f, 61);
  const CellDistance cells = TileCells(u, v, 9, 62);
  const float lace = 1 - Smoothstep(0.0f, 0.3f, cells.second - cells.nearest);
  const float froth = TileFbm(u, v, 32, 3, 0.6f, 64);
  const float foam = Smoothstep(0.0f, 0.3f, swell) * (0.6f * lace + 0.5f) + 0.5f * froth;
  if (foam > 0.55f) return RampEntry(r.foam, 32, 0.62f + 0.5f * (foam - 0.55f), x, y);
  if (swell > 0.12f) return RampEntry(r.teal, 48, 0.45f + 0.3f * swell, x, y);
  return RampEntry(r.deep, 56, 0.7f + 0.25f * swell, x, y);
}

// The sky: night above, a band of afterglow low down, the horizon itself
// dark (the sea fades to dark there); clouds wrap around the 512 columns.
LinearRgb DuskSky(float x, float y) {
  const float t = y / 128;
  LinearRgb c = Mix(FromSrgb8(6, 8, 30), FromSrgb8(60, 44, 110), Smoothstep(0.0f, 0.7f, t));
  c = Mix(c, FromSrgb8(236, 120, 90), std::exp(-std::pow((t - 0.8f) / 0.1f, 2.0f)) * 0.85f);
  c = Mix(c, FromSrgb8(250, 190, 110), std::exp(-std::pow((t - 0.86f) / 0.04f, 2.0f)) * 0.6f);
  c = Mix(c, FromSrgb8(14, 10, 30), Smoothstep(0.9f, 1.0f, t));
  const float cloud = TileFbm(x / 512, y / 512, 4, 5, 0.55f, 63);
  const float layer = Clamp01((cloud + 0.05f) * 3) * Smoothstep(0.25f, 0.6f, t) * (1 - Smoothstep(0.85f, 0.95f, t));
  c = Mix(c, Mix(FromSrgb8(40, 30, 70), FromSrgb8(200, 110, 110), Smoothstep(0.5f, 0.85f, t)), layer * 0.7f);
  const float moon = std::hypot(x - 360, (y - 34) * Mode13hAspect);
  c = Add(c, Scale(FromSrgb8(140, 120, 90), 0.3f * std::exp(-moon / 20)));
  c = Mix(c, FromSrgb8(255, 240, 210), Clamp01(10 - moon));
  Random star(static_cast<uint64_t>(y) * 977 + static_cast<uint64_t>(x));
  if (t < 0.5f && star.Unit() < 0.003f) c = Mix(c, FromSrgb8(230, 230, 255), 0.7f);
  return c;
}

}  // namespace

void MakeWavesArt(DataBlockSet& blocks) {
  SeaRamps ramps{};
  const Palette palette = DuskPalette(ramps);
  SetBlock(blocks, block::P6, palette.ToDac());
  // Level 150 is the colour itself: the waves' levels (32 to 224) shade
  // around it, and the fog level (about 50 far to 270 near) darkens the far
  // sea into the night and leaves the near sea as it is, with only a faint
  // sheen above.
  ShadeCurve curve;
  curve.identityLevel = 100;
  curve.shadowGamma = 0.6f;
  curve.shadowTint = {0.5f, 0.45f, 1.0f};
  curve.highlight = FromSrgb8(255, 220, 190);
  curve.highlightAmount = 0.18f;
  SetBlock(blocks, block::A3, BuildShadeTable(palette, curve));
  SetBlock(blocks, block::B7, MakeMap(256, 256, [&](int x, int y) { return SeaColour(ramps, x, y); }));
  SetBlock(blocks, block::H,
           DitherImage(RenderImage(512, 128, 2, DuskSky), PaletteMatcher(palette), DitherWrap::Horizontal));
}

}  // namespace content
