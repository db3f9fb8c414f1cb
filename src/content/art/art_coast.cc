/*
 * Paints a night coast as a function of position and stores it as a dithered picture with its
 * palette. Coast decides what stands at a point and calls Sky and Beam for whatever lies above the
 * cliffs. Colours are mixed freely in linear light, and only the last step ties them to palette
 * entries. Positions are in picture pixels with y growing downwards, so smaller values are higher
 * up.
 */
#include "content/art/art_coast.h"

#include <algorithm>
#include <cmath>

#include "content/art/art_kit.h"
#include "content/paint/canvas.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"

namespace content {

namespace {

Palette NightCoastPalette() {
  Palette p;
  p.AddRamp(64, {{0, FromSrgb8(2, 3, 10)}, {0.5f, FromSrgb8(22, 34, 86)}, {1, FromSrgb8(120, 150, 220)}});
  p.AddRamp(48, {{0, FromSrgb8(4, 10, 14)}, {0.5f, FromSrgb8(24, 86, 98)}, {1, FromSrgb8(150, 220, 220)}});
  p.AddRamp(48, {{0, FromSrgb8(30, 16, 6)}, {0.5f, FromSrgb8(226, 168, 70)}, {1, FromSrgb8(255, 250, 220)}});
  p.AddRamp(48, {{0, FromSrgb8(12, 8, 20)}, {0.5f, FromSrgb8(86, 60, 120)}, {1, FromSrgb8(220, 170, 200)}});
  p.AddRamp(32, {{0, FromSrgb8(1, 2, 3)}, {1, FromSrgb8(34, 40, 44)}});
  return p;
}

constexpr float Horizon = 124;

// Height of the cliffs above the horizon at column x (left headland).
float CliffTop(float x) {
  // At column 0 the land rises 30 rows, which puts its top at row 94. From column 150 the -20 is
  // clamped to 0, so the top is the horizon itself.
  const float land = x < 150 ? 30 - 0.12f * x + 6 * std::sin(x * 0.07f) + 3 * std::sin(x * 0.23f) : -20;
  return Horizon - std::max(0.0f, land);
}

LinearRgb Sky(float x, float y) {
  const float t = Clamp01(y / Horizon);
  LinearRgb sky = Mix(FromSrgb8(4, 6, 22), FromSrgb8(34, 44, 100), t);
  // The sixth power keeps this tint near the horizon: halfway up, its share is 0.6 / 64, below one
  // percent.
  sky = Mix(sky, FromSrgb8(120, 80, 130), std::pow(t, 6.0f) * 0.6f);
  const float mx = x - 238, my = (y - 44) * Mode13hAspect;
  const float moon = std::hypot(mx, my);
  sky = Add(sky, Scale(FromSrgb8(120, 110, 90), 0.35f * std::exp(-moon / 26)));
  if (moon < 13) {
    const float crater = 0.08f * TileFbm(mx / 64 + 0.5f, my / 64 + 0.5f, 4, 3, 0.5f, 91);
    // The rim blends over its last unit of radius: at distance 12.5 the colour is half moon, half
    // sky.
    sky = Mix(sky, Scale(FromSrgb8(255, 244, 214), 0.92f + crater), Clamp01(13 - moon));
  }
  const float cloud = TileFbm(x / 320, y / 160, 3, 5, 0.55f, 92);
  const float band = std::exp(-std::pow((y - 78) / 16, 2.0f));
  sky = Mix(sky, FromSrgb8(60, 52, 92), Clamp01((cloud + 0.1f) * 2.2f) * band * 0.8f);
  // Stars: a sparse hash lattice.
  const int sx = static_cast<int>(x), sy = static_cast<int>(y);
  // All positions within one pixel truncate to the same seed, so they agree on whether a star is
  // there.
  Random star(static_cast<uint64_t>(sy) * 331 + sx);
  if (star.Unit() < 0.004f && y < 96 && moon > 20) sky = Mix(sky, FromSrgb8(230, 230, 255), 0.8f);
  return sky;
}

// The lighthouse's beam, a soft wedge from the lamp towards the upper right.
float Beam(float x, float y) {
  const float lx = 70, ly = 64;
  const float dx = x - lx, dy = y - ly;
  if (dx <= 0) return 0;
  // Upward angles are negative here, so adding 0.2 puts the beam's axis 0.2 radians above level,
  // about 20 rows up after 100 columns.
  const float angle = std::atan2(dy, dx) + 0.2f;
  return std::exp(-std::pow(angle / 0.09f, 2.0f)) * std::exp(-dx / 260) * 0.6f;
}

// The first match wins, so the order matters: lamp room and tower come before the sky they stand
// against, and the tower reaches 2 rows below the cliff top to leave no gap.
LinearRgb Coast(float x, float y) {
  // The tower: tapered, with stripes, the lamp room on top.
  const float towerHalf = 6 - (Horizon - 20 - y) * 0.03f;
  const bool tower = y > 66 && y < CliffTop(70) + 2 && std::fabs(x - 70) < towerHalf;
  const bool lampRoom = y > 58 && y <= 66 && std::fabs(x - 70) < 4.5f;
  if (lampRoom) return Scale(FromSrgb8(255, 226, 150), 1.2f);
  if (tower) {
    const bool stripe = static_cast<int>((y - 66) / 9) % 2 == 0;
    const float side = 0.5f + 0.5f * (x - 70) / towerHalf;
    return Scale(stripe ? FromSrgb8(170, 160, 170) : FromSrgb8(110, 40, 50), 0.25f + 0.35f * (1 - side));
  }
  if (y < CliffTop(x)) return Add(Sky(x, y), Scale(FromSrgb8(255, 230, 170), Beam(x, y)));
  if (y < Horizon + 0.5f && x < 160) {
    const float rock = TileFbm(x / 160, y / 160, 6, 4, 0.6f, 93);
    return Mix(FromSrgb8(4, 6, 8), FromSrgb8(28, 30, 40), Clamp01(0.3f + rock));
  }
  // The sea: darker towards the viewer, with the moon's glitter path.
  const float depth = (y - Horizon) / (200 - Horizon);
  // The power needs a depth of at least 0. Points above the horizon have all returned by now, as
  // sky or as rock.
  LinearRgb sea = Mix(FromSrgb8(30, 40, 86), FromSrgb8(3, 8, 20), std::pow(depth, 0.6f));
  // Dividing by depth stretches the waves towards the viewer: about 6 columns long at the horizon,
  // 36 at the bottom edge.
  const float swell =
      std::sin(y * 1.7f + 3 * std::sin(x * 0.05f + y * 0.2f)) * std::sin(x * 0.21f / (0.2f + depth) + y * 0.9f);
  const float path = std::exp(-std::pow((x - 238) / (10 + 40 * depth), 2.0f));
  sea = Add(sea, Scale(FromSrgb8(255, 230, 170), path * Clamp01(swell * 1.6f - 0.3f) * 0.9f));
  const float lampPath = std::exp(-std::pow((x - 70) / (4 + 20 * depth), 2.0f)) * (x > 60);
  sea = Add(sea, Scale(FromSrgb8(255, 200, 120), lampPath * Clamp01(swell - 0.2f) * 0.5f));
  return sea;
}

}  // namespace

void MakeCoastArt(DataBlockSet& blocks) {
  // The same palette must go to the stored DAC values and to the matcher, or the picture's indices
  // would show other colours.
  const Palette palette = NightCoastPalette();
  SetBlock(blocks, block::P2, palette.ToDac());
  const ColourImage picture = RenderImage(320, 200, 3, Coast);
  SetBlock(blocks, block::C2, DitherImage(picture, PaletteMatcher(palette)));
}

}  // namespace content
