#include "content/art/art_reef.h"

#include <cmath>

#include "content/art/art_kit.h"
#include "content/paint/canvas.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"
#include "content/paint/shade_table.h"

namespace content {

namespace {

constexpr float Pi = 3.14159265f;
constexpr int RampLength = 40;

struct ReefRamps {
  int coral, orange, gold, magenta, violet, teal;
};

Palette ReefPalette(ReefRamps& r) {
  Palette p;
  r.coral =
      p.AddRamp(RampLength, {{0, FromSrgb8(16, 4, 6)}, {0.55f, FromSrgb8(232, 92, 84)}, {1, FromSrgb8(255, 220, 200)}});
  r.orange = p.AddRamp(RampLength,
                       {{0, FromSrgb8(16, 8, 2)}, {0.55f, FromSrgb8(236, 140, 40)}, {1, FromSrgb8(255, 232, 180)}});
  r.gold = p.AddRamp(RampLength,
                     {{0, FromSrgb8(14, 12, 2)}, {0.55f, FromSrgb8(214, 190, 70)}, {1, FromSrgb8(255, 250, 210)}});
  r.magenta = p.AddRamp(RampLength,
                        {{0, FromSrgb8(14, 2, 12)}, {0.55f, FromSrgb8(200, 60, 150)}, {1, FromSrgb8(255, 200, 240)}});
  r.violet =
      p.AddRamp(RampLength, {{0, FromSrgb8(5, 4, 16)}, {0.55f, FromSrgb8(86, 64, 170)}, {1, FromSrgb8(210, 200, 255)}});
  r.teal = p.AddRamp(RampLength,
                     {{0, FromSrgb8(2, 10, 14)}, {0.55f, FromSrgb8(30, 130, 140)}, {1, FromSrgb8(190, 250, 240)}});
  return p;
}

// The scales: staggered rows of round scales, 0 between them.
struct ScaleCell {
  float inside;  // 0 at the rim .. 1 at the centre; below 0 outside
};
ScaleCell ScaleAt(int x, int y) {
  constexpr float Across = 256.0f / 9, Down = 512.0f / 24;
  const int row = static_cast<int>(y / Down);
  const float shift = (row & 1) ? Across / 2 : 0;
  const float cx = std::floor((x + shift) / Across) * Across - shift + Across / 2;
  const float cy = row * Down + Down / 2;
  const float d = std::hypot((x + 0.5f - cx) / (Across * 0.5f), (y + 0.5f - cy) / (Down * 0.62f));
  return {1 - d};
}

uint8_t BandTexture(int x, int y) {
  const ScaleCell s = ScaleAt(x, y);
  if (s.inside < 0.08f) return 0;
  return DitheredByte(0.15f + 0.85f * std::pow(Clamp01(s.inside), 0.6f), x, y);
}

// Relief: rises across the band (so the glass band looks through it like a
// lens, and the row shades light it like a cylinder), lifted by each scale.
uint8_t BandRelief(int x, int y) {
  const ScaleCell s = ScaleAt(x, y);
  const float across = 30 + 170 * (x / 255.0f);
  return DitheredByte((across + 22 * std::sqrt(Clamp01(s.inside))) / 255, x, y);
}

// Row shades: a cylinder lit from the upper left, its highlight swaying down
// the screen.
uint8_t RowShade(int relief, int y) {
  const float across = Clamp01((relief - 30) / 192.0f);
  const float body = std::pow(std::sin(Pi * across), 0.7f);
  const float highlight = std::exp(-std::pow((across - 0.34f - 0.05f * std::sin(y * 0.05f)) / 0.07f, 2.0f));
  return DitheredByte((40 + 130 * body + 85 * highlight) / 255, relief, y);
}

// Per-row colours (rows 200 and on are never read): the hue of the ribbon drifts down the screen from coral
// through orange and gold to magenta and violet.
uint8_t RowColour(const ReefRamps& r, int texture, int y) {
  const int ramps[] = {r.coral, r.orange, r.gold, r.orange, r.coral, r.magenta, r.violet, r.magenta};
  const float position = y / 200.0f * 7;
  const int band = static_cast<int>(position);
  const bool next = (position - band) > BayerThreshold(texture, y);
  const int ramp = ramps[std::min(7, band + (next ? 1 : 0))];
  return RampEntry(ramp, RampLength, 0.2f + 0.45f * texture / 255.0f, texture, y);
}

LinearRgb ReefBackdrop(float x, float y) {
  const float t = y / 200;
  LinearRgb c = Mix(FromSrgb8(30, 22, 70), FromSrgb8(6, 4, 18), t);
  // Soft out-of-focus lights of the reef.
  Random spots(404);
  for (int i = 0; i < 26; ++i) {
    const float sx = spots.Range(0, 320), sy = spots.Range(0, 200), radius = spots.Range(6, 22);
    const float d = std::hypot(x - sx, (y - sy) * Mode13hAspect);
    const LinearRgb tint =
        i % 3 == 0 ? FromSrgb8(200, 70, 150) : (i % 3 == 1 ? FromSrgb8(40, 170, 180) : FromSrgb8(230, 140, 60));
    c = Add(c, Scale(tint, 0.16f * Smoothstep(radius, radius * 0.8f, d)));
  }
  const float weed = TileFbm(x / 320, y / 320, 4, 4, 0.55f, 405);
  if (y > 150 + 25 * weed) c = Scale(c, 0.35f);
  return c;
}

}  // namespace

void MakeReefArt(DataBlockSet& blocks) {
  ReefRamps ramps{};
  const Palette palette = ReefPalette(ramps);
  SetBlock(blocks, block::P4, palette.ToDac());
  ShadeCurve curve;
  curve.identityLevel = 150;
  curve.shadowTint = {0.6f, 0.5f, 1.0f};
  curve.highlight = FromSrgb8(255, 245, 230);
  curve.highlightAmount = 0.8f;
  SetBlock(blocks, block::A2, BuildShadeTable(palette, curve));
  SetBlock(blocks, block::B6, MakeMap(256, 256, [&](int x, int y) { return RowColour(ramps, x, y); }));
  SetBlock(blocks, block::E1, MakeMap(256, 512, BandTexture));
  SetBlock(blocks, block::E2, MakeMap(256, 512, BandRelief));
  SetBlock(blocks, block::F, MakeMap(256, 200, [](int x, int y) { return RowShade(x, y); }));
  SetBlock(blocks, block::C1, DitherImage(RenderImage(320, 200, 2, ReefBackdrop), PaletteMatcher(palette)));
}

}  // namespace content
