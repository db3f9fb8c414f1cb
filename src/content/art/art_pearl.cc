/*
 * Makes a palette, its shade table, a surface map of four 64-row bands and a deep-water backdrop.
 * PearlPalette comes first, because it fills in the ramp positions that the surface functions
 * read. The surface map picks palette entries directly, dithering along a chosen ramp, while the
 * backdrop is painted in linear RGB and matched to the palette afterwards.
 */
#include "content/art/art_pearl.h"

#include <cmath>

#include "content/art/art_kit.h"
#include "content/paint/canvas.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"
#include "content/paint/shade_table.h"

namespace content {

namespace {

// First palette entry of each ramp. The lengths are not kept here: Nacre and Metal repeat them as
// 28, 36 and 40, so a ramp resized in PearlPalette must be changed there too, or its levels run
// into the next ramp or stop short.
struct PearlRamps {
  int nacre, rose, gold, silver, copper, sea;
};

Palette PearlPalette(PearlRamps& r) {
  Palette p;
  r.nacre =
      p.AddRamp(36, {{0, FromSrgb8(10, 10, 16)}, {0.55f, FromSrgb8(214, 210, 200)}, {1, FromSrgb8(255, 255, 255)}});
  r.rose = p.AddRamp(28, {{0, FromSrgb8(14, 8, 12)}, {0.55f, FromSrgb8(220, 170, 180)}, {1, FromSrgb8(255, 236, 240)}});
  r.gold = p.AddRamp(40, {{0, FromSrgb8(14, 8, 2)}, {0.55f, FromSrgb8(214, 156, 50)}, {1, FromSrgb8(255, 246, 200)}});
  r.silver =
      p.AddRamp(40, {{0, FromSrgb8(4, 10, 14)}, {0.55f, FromSrgb8(110, 170, 180)}, {1, FromSrgb8(236, 255, 255)}});
  r.copper = p.AddRamp(40, {{0, FromSrgb8(14, 4, 2)}, {0.55f, FromSrgb8(196, 92, 56)}, {1, FromSrgb8(255, 214, 190)}});
  r.sea = p.AddRamp(64, {{0, FromSrgb8(1, 2, 8)}, {0.5f, FromSrgb8(12, 32, 80)}, {1, FromSrgb8(90, 170, 210)}});
  return p;
}

// Nacre: soft swirls that drift between ivory and rose.
uint8_t Nacre(const PearlRamps& r, int x, int y) {
  const float swirl = TileFbm(x / 256.0f, (y % 64) / 64.0f, 3, 4, 0.5f, 81);
  const float level = 0.5f + 0.15f * swirl;
  // Both ramps get nearly the same level, so the border between rose and ivory is a change of hue
  // more than of brightness.
  return swirl > 0.08f ? RampEntry(r.rose, 28, level, x, y) : RampEntry(r.nacre, 36, level + 0.04f, x, y);
}

// A ring's metal: bands along the ring with an engraved wave between them.
uint8_t Metal(int ramp, int x, int y) {
  const int row = y % 64;
  // Distance from the band's middle, 0.02 at rows 31 and 32 and 0.98 at rows 0 and 63. Everything
  // built on it is mirrored, so the engraved wave appears twice, once on each side.
  const float across = std::fabs(row - 31.5f) / 32;
  // Eight whole periods fit the 256 columns, so the wave meets itself where the map wraps around
  // the ring.
  const float wave = std::fabs(across - 0.45f - 0.12f * std::sin(x * 6.2831853f * 8 / 256));
  const float groove = 1 - Smoothstep(0.0f, 0.06f, wave);
  const float brushed = 0.04f * TileNoise(x / 4.0f, row / 32.0f, 64, 82);
  return RampEntry(ramp, 40, 0.52f - 0.22f * groove + brushed + 0.08f * (1 - across), x, y);
}

uint8_t Surface(const PearlRamps& r, int x, int y) {
  switch (y / 64) {
    case 0: return Nacre(r, x, y);
    case 1: return Metal(r.gold, x, y);
    case 2: return Metal(r.silver, x, y);
    default: return Metal(r.copper, x, y);
  }
}

// The deep: light from far above in shafts, drifting specks, a dark floor.
LinearRgb Deep(float x, float y) {
  const float t = y / 200;
  LinearRgb c = Mix(FromSrgb8(16, 44, 96), FromSrgb8(2, 4, 14), std::pow(t, 0.7f));
  // The product of two sines of different slant and width makes the shafts uneven, and the fifth
  // power narrows them.
  const float shaft =
      std::pow(0.5f + 0.5f * std::sin((x - 0.6f * y) * 0.035f) * std::sin((x - 0.5f * y) * 0.013f + 1), 5.0f);
  c = Add(c, Scale(FromSrgb8(60, 120, 170), 0.35f * shaft * (1 - t)));
  // The seed comes from the whole pixel position, so samples within a pixel agree on its speck and
  // the order of rendering does not matter. The factor 641 exceeds the 320 columns, which gives
  // each pixel its own seed.
  Random specks(static_cast<uint64_t>(static_cast<int>(y)) * 641 + static_cast<uint64_t>(static_cast<int>(x)));
  // About 1 pixel in 250 gets a speck, some 256 over the screen before the dunes cover the lowest
  // ones.
  if (specks.Unit() < 0.004f) c = Add(c, Scale(FromSrgb8(120, 180, 200), 0.4f));
  const float dune = 176 + 7 * std::sin(x * 0.02f) + 4 * std::sin(x * 0.061f + 1);
  if (y > dune) c = Mix(FromSrgb8(26, 30, 40), FromSrgb8(4, 6, 10), Clamp01((y - dune) / 20));
  return c;
}

}  // namespace

void MakePearlArt(DataBlockSet& blocks) {
  PearlRamps ramps{};
  const Palette palette = PearlPalette(ramps);
  SetBlock(blocks, block::P7, palette.ToDac());
  ShadeCurve curve;
  curve.identityLevel = 140;
  curve.shadowTint = {0.45f, 0.6f, 1.0f};
  curve.highlight = FromSrgb8(255, 250, 240);
  curve.highlightAmount = 0.85f;
  SetBlock(blocks, block::A4, BuildShadeTable(palette, curve));
  SetBlock(blocks, block::B8, MakeMap(256, 256, [&](int x, int y) { return Surface(ramps, x, y); }));
  SetBlock(blocks, block::C0, DitherImage(RenderImage(320, 200, 2, Deep), PaletteMatcher(palette)));
}

}  // namespace content
