/*
 * Builds a 320 x 200 plaque and stores it as a colour picture and a height map, along with their
 * palette and shade table. MakePlaque lays out four coverage masks first; Height and Colour then
 * read the same masks, so relief and tint line up pixel for pixel. The palette is made before all
 * else because the shade table and the dithered picture hold indices into it.
 */
#include "content/art/art_relief.h"

#include <cmath>

#include "content/art/art_kit.h"
#include "content/art/art_water.h"
#include "content/paint/canvas.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"
#include "content/paint/shade_table.h"
#include "content/paint/text_render.h"

namespace content {

namespace {

Palette BronzePalette() {
  Palette p;
  p.AddRamp(64, {{0, FromSrgb8(12, 8, 2)}, {0.55f, FromSrgb8(206, 156, 64)}, {1, FromSrgb8(255, 246, 210)}});
  p.AddRamp(64, {{0, FromSrgb8(2, 10, 8)}, {0.55f, FromSrgb8(56, 130, 110)}, {1, FromSrgb8(200, 250, 230)}});
  p.AddRamp(64, {{0, FromSrgb8(12, 4, 2)}, {0.55f, FromSrgb8(180, 86, 50)}, {1, FromSrgb8(255, 210, 180)}});
  p.AddRamp(48, {{0, FromSrgb8(6, 6, 8)}, {0.55f, FromSrgb8(110, 104, 100)}, {1, FromSrgb8(235, 230, 220)}});
  return p;
}

// What the plaque is made of at each pixel, from which both the heights
// and the colours follow.
struct Plaque {
  Mask title, rim, rivets, waves;
};

Plaque MakePlaque() {
  Plaque plaque;
  const Mask text = RenderScreenText(Typeface::SerifBold, 40, ShowTitle, Mode13hAspect, 1);
  plaque.title = Mask(320, 200);
  // Centred, then lifted by 6 rows. The bounds test in the loop clips a text larger than the
  // screen instead of writing outside the mask.
  const int left = (320 - text.width) / 2, top = 100 - text.height / 2 - 6;
  for (int y = 0; y < text.height; ++y) {
    for (int x = 0; x < text.width; ++x) {
      if (left + x >= 0 && left + x < 320 && top + y >= 0 && top + y < 200) {
        plaque.title.Cell(left + x, top + y) = text.At(x, y);
      }
    }
  }
  plaque.rim = Mask(320, 200);
  plaque.rivets = Mask(320, 200);
  plaque.waves = Mask(320, 200);
  const Mask outer = RoundedRectangle(300, 180, 22, Mode13hAspect),
             inner = RoundedRectangle(284, 164, 16, Mode13hAspect);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The frame is the outer shape minus the inner one, which starts 8 pixels further in on each
      // side: (300 - 284) / 2 = 8. Near the screen's edge x - 10 is negative, so this relies on At
      // accepting places outside the mask.
      plaque.rim.Cell(x, y) = Clamp01(outer.At(x - 10, y - 10) - inner.At(x - 18, y - 18));
      const float wave = std::fabs(y - 152 - 5 * std::sin(x * 0.09f));
      plaque.waves.Cell(x, y) = Clamp01(2.2f - wave) * (x > 30 && x < 290);
    }
  }
  for (int k = 0; k < 4; ++k) {
    // Bit 0 of k picks the column and bit 1 the row, so k = 2 gives (24, 176). With offsets up to
    // 5 each rivet stays inside the mask.
    const int cx = k % 2 ? 296 : 24, cy = k / 2 ? 176 : 24;
    for (int y = -5; y <= 5; ++y) {
      for (int x = -5; x <= 5; ++x) {
        plaque.rivets.Cell(cx + x, cy + y) = Clamp01(4.5f - std::hypot(static_cast<float>(x), y * Mode13hAspect));
      }
    }
  }
  return plaque;
}

float Height(const Plaque& p, int x, int y) {
  const float hammered = 0.03f * TileFbm(x / 320.0f, y / 320.0f, 12, 3, 0.5f, 111);
  // Plain ground lies near 0.25 and full title near 0.70. Parts that overlap add up, so raising
  // one weight can push crossings past 1.
  return 0.25f + hammered + 0.45f * p.title.At(x, y) + 0.3f * p.rim.At(x, y) + 0.35f * p.rivets.At(x, y) +
         0.2f * p.waves.At(x, y);
}

LinearRgb Colour(const Plaque& p, int x, int y) {
  const float patina = Clamp01(0.5f + 1.5f * TileFbm(x / 320.0f, y / 320.0f, 5, 4, 0.55f, 112));
  // Patina stops at 0.8, so some bronze always shows through. The mixes below run in order, and
  // each covers the ones before it where its mask is full.
  LinearRgb c = Mix(FromSrgb8(150, 110, 50), FromSrgb8(60, 130, 110), patina * 0.8f);
  c = Mix(c, FromSrgb8(226, 176, 80), p.title.At(x, y));
  c = Mix(c, FromSrgb8(190, 96, 56), std::max(p.rim.At(x, y), p.rivets.At(x, y)));
  c = Mix(c, FromSrgb8(90, 170, 150), p.waves.At(x, y));
  return c;
}

}  // namespace

void MakeReliefArt(DataBlockSet& blocks) {
  const Palette palette = BronzePalette();
  SetBlock(blocks, block::P11, palette.ToDac());
  ShadeCurve curve;
  curve.identityLevel = 150;
  curve.shadowTint = {0.6f, 0.6f, 0.8f};
  curve.highlight = FromSrgb8(255, 248, 230);
  curve.highlightAmount = 0.8f;
  SetBlock(blocks, block::A7, BuildShadeTable(palette, curve));
  const Plaque plaque = MakePlaque();
  // Heights softened so that the slopes bend the light over a few pixels.
  Mask heights(320, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) heights.Cell(x, y) = Height(plaque, x, y);
  }
  const Mask soft = Blur(heights, 1);
  // The factor 0.9 leaves headroom below the top byte: a soft height of 0.70 is stored as about
  // 0.63 of the range.
  SetBlock(blocks, block::K3,
           MakeMap(320, 200, [&](int x, int y) { return DitheredByte(soft.At(x, y) * 0.9f, x, y); }));
  ColourImage colours(320, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) colours.At(x, y) = Colour(plaque, x, y);
  }
  SetBlock(blocks, block::K2, DitherImage(colours, PaletteMatcher(palette)));
}

}  // namespace content
