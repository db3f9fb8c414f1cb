/*
 * Paints an underwater backdrop and stores it with its palette and a shade table built from that
 * palette. Kelp computes one point at a time and layers back to front: water, light shafts,
 * stalks, bubbles, sand. It keeps no state between points; the random generators restart from
 * fixed seeds in each call, so that all points agree on where the stalks and bubbles are.
 */
#include "content/art/art_glass.h"

#include <cmath>

#include "content/art/art_kit.h"
#include "content/paint/canvas.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"
#include "content/paint/shade_table.h"

namespace content {

namespace {

Palette KelpPalette() {
  Palette p;
  p.AddRamp(64, {{0, FromSrgb8(2, 8, 14)}, {0.5f, FromSrgb8(20, 90, 110)}, {1, FromSrgb8(170, 240, 230)}});
  p.AddRamp(56, {{0, FromSrgb8(4, 8, 2)}, {0.5f, FromSrgb8(60, 110, 30)}, {1, FromSrgb8(210, 240, 150)}});
  p.AddRamp(48, {{0, FromSrgb8(12, 8, 2)}, {0.5f, FromSrgb8(150, 120, 40)}, {1, FromSrgb8(255, 240, 190)}});
  p.AddRamp(40, {{0, FromSrgb8(3, 3, 12)}, {0.5f, FromSrgb8(24, 30, 80)}, {1, FromSrgb8(130, 150, 220)}});
  p.AddRamp(32, {{0, FromSrgb8(40, 60, 60)}, {1, FromSrgb8(255, 255, 250)}});
  return p;
}

LinearRgb Kelp(float x, float y) {
  const float t = y / 200;
  LinearRgb c = Mix(FromSrgb8(40, 140, 150), FromSrgb8(4, 20, 40), std::pow(t, 0.8f));
  // Shafts of light from the surface.
  const float shaft = 0.5f + 0.5f * std::sin(x * 0.045f + y * 0.018f) * std::sin(x * 0.021f - 1.3f);
  c = Add(c, Scale(FromSrgb8(120, 220, 200), 0.18f * std::pow(shaft, 4.0f) * (1 - t)));
  // Stalks of kelp: swaying columns, nearer ones darker and wider.
  Random stalks(505);
  // All four values are drawn before the distance test, so the sequence is the same for every
  // point. A draw skipped for some points would tear the later stalks apart.
  for (int i = 0; i < 14; ++i) {
    const float base = stalks.Range(0, 320), phase = stalks.Range(0, 6.28f);
    const float width = stalks.Range(3, 9), near = stalks.Unit();
    // The sway is up to 14 pixels at the top and shrinks to 0 at the bottom row, which keeps the
    // stalks rooted.
    const float cx = base + 14 * std::sin(y * 0.03f + phase) * (1 - t);
    const float d = std::fabs(x - cx);
    if (d < width) {
      const float edge = d / width;
      const LinearRgb kelp = Mix(FromSrgb8(90, 130, 40), FromSrgb8(200, 170, 60), 0.5f * (1 - edge));
      // The edges are given in falling order, so the cover is full up to 0.8 of the half-width, a
      // half at 0.9 and 0 at the rim.
      c = Mix(c, Scale(kelp, 0.35f + 0.5f * (1 - near) * (1 - t * 0.7f)), Smoothstep(1.0f, 0.8f, edge));
    }
  }
  // Bubbles rising.
  Random bubbles(506);
  for (int i = 0; i < 40; ++i) {
    const float bx = bubbles.Range(0, 320), by = bubbles.Range(0, 200), r = bubbles.Range(1, 3.2f);
    const float d = std::hypot(x - bx, (y - by) * Mode13hAspect);
    // The spot reaches out to 1.6 r. With r = 1 its strength is 0.35 at the centre, 0.7 at 0.6
    // pixels and 0 from 1.6 on, a soft ring; from r = 2 up the centre is filled.
    c = Mix(c, FromSrgb8(230, 255, 250), 0.7f * Smoothstep(r, r - 0.8f, std::fabs(d - r * 0.6f)));
  }
  const float sand = 178 + 8 * TileFbm(x / 320, 0.5f, 5, 3, 0.5f, 507);
  // Replaces the colour instead of blending with it, so the sand has to come last to cover the
  // stalks' feet and the low bubbles.
  if (y > sand) c = Mix(FromSrgb8(90, 80, 50), FromSrgb8(30, 26, 16), Clamp01((y - sand) / 30));
  return c;
}

}  // namespace

void MakeGlassArt(DataBlockSet& blocks) {
  const Palette palette = KelpPalette();
  SetBlock(blocks, block::P10, palette.ToDac());
  ShadeCurve curve;
  curve.identityLevel = 150;
  curve.shadowTint = {0.5f, 0.7f, 1.0f};
  curve.highlight = FromSrgb8(240, 255, 250);
  curve.highlightAmount = 0.85f;
  SetBlock(blocks, block::A6, BuildShadeTable(palette, curve));
  SetBlock(blocks, block::K1, DitherImage(RenderImage(320, 200, 2, Kelp), PaletteMatcher(palette)));
}

}  // namespace content
