#include "content/art/art_flight.h"

#include <cmath>

#include "content/art/art_kit.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"
#include "content/paint/shade_table.h"

namespace content {

namespace {

struct MosaicRamps {
  int blue, teal, gold, coral, ivory, violet;
};
constexpr int RampLength = 40;

Palette MosaicPalette(MosaicRamps& r) {
  Palette p;
  const LinearRgb deep = FromSrgb8(4, 6, 14);
  r.blue = p.AddRamp(48, {{0, deep}, {0.55f, FromSrgb8(24, 52, 110)}, {1, FromSrgb8(185, 225, 255)}});
  r.teal = p.AddRamp(RampLength, {{0, deep}, {0.55f, FromSrgb8(18, 118, 124)}, {1, FromSrgb8(175, 255, 235)}});
  r.gold = p.AddRamp(RampLength,
                     {{0, FromSrgb8(10, 6, 4)}, {0.55f, FromSrgb8(196, 128, 36)}, {1, FromSrgb8(255, 240, 180)}});
  r.coral =
      p.AddRamp(RampLength, {{0, FromSrgb8(10, 4, 6)}, {0.55f, FromSrgb8(194, 70, 62)}, {1, FromSrgb8(255, 206, 180)}});
  r.ivory = p.AddRamp(RampLength, {{0, deep}, {0.55f, FromSrgb8(132, 142, 156)}, {1, FromSrgb8(255, 255, 255)}});
  r.violet = p.AddRamp(RampLength, {{0, deep}, {0.55f, FromSrgb8(92, 56, 150)}, {1, FromSrgb8(220, 200, 255)}});
  return p;
}

// Tiles of the mosaic: cells in four glazes, with dark grout between them.
uint8_t Mosaic(const MosaicRamps& r, int x, int y) {
  const CellDistance cell = TileCells(x / 256.0f, y / 256.0f, 11, 17);
  const int ramps[] = {r.gold, r.teal, r.coral, r.gold, r.blue, r.teal, r.violet, r.ivory};
  const int ramp = ramps[cell.id % 8];
  const float edge = cell.second - cell.nearest;
  const float grain = 0.06f * TileFbm(x / 256.0f, y / 256.0f, 16, 3, 0.5f, 5);
  const float glaze = 0.55f + 0.12f * ((cell.id >> 8) % 5) / 4.0f - 0.25f * cell.nearest + grain;
  if (edge < 0.09f) return RampEntry(r.blue, 48, 0.32f + edge, x, y);
  return RampEntry(ramp, RampLength, glaze + 0.2f * Smoothstep(0.09f, 0.2f, edge), x, y);
}

// Height of the same mosaic for the floor: raised tiles with bevelled edges.
uint8_t MosaicRelief(int x, int y) {
  const CellDistance cell = TileCells(x / 256.0f, y / 256.0f, 11, 17);
  const float edge = cell.second - cell.nearest;
  const float dome = 1.0f - 0.35f * cell.nearest;
  return DitheredByte(0.15f + 0.75f * Smoothstep(0.04f, 0.22f, edge) * dome, x, y);
}

// The background behind the flight: dim lattice of diamond tiles with faint
// glints, so that the object stays the brightest thing on the screen.
uint8_t Lattice(const MosaicRamps& r, int x, int y) {
  const float u = x / 256.0f, v = y / 256.0f;
  // Five diamonds down the tile for four across: the nearest ratio to the
  // pixels' 1.2 that still tiles, so that they stand square on the screen.
  const float du = std::fabs(std::fmod(u * 4 + v * 5, 1.0f) - 0.5f);
  const float dv = std::fabs(std::fmod(u * 4 - v * 5 + 8, 1.0f) - 0.5f);
  const float line = 1.0f - Smoothstep(0.0f, 0.06f, std::min(du, dv));
  const float cloud = 0.5f + 0.5f * TileFbm(u, v, 4, 4, 0.55f, 23);
  const float level = 0.54f + 0.12f * cloud + 0.07f * line;
  if (line > 0.6f && cloud > 0.62f) return RampEntry(r.teal, RampLength, 0.42f + 0.2f * cloud, x, y);
  return RampEntry(r.blue, 48, level, x, y);
}

// Environment map: bright where a surface faces the viewer, dark at grazing
// angles, with a window of light up and to the left. As the interference
// scene's light map it tiles into a field of soft spots.
uint8_t Environment(int x, int y) {
  const float dx = (x - 127.5f) / 128.0f, dy = (y - 127.5f) / 128.0f;
  const float r = std::sqrt(dx * dx + dy * dy);
  const float body = 0.25f + 0.65f * std::pow(Clamp01(1.0f - r), 0.8f);
  const float hx = (x - 92.0f) / 26.0f, hy = (y - 84.0f) / 20.0f;
  const float spot = std::exp(-(hx * hx + hy * hy));
  const float ripple = 0.05f * TileFbm(x / 256.0f, y / 256.0f, 8, 3, 0.5f, 41);
  return DitheredByte(body + 0.35f * spot + ripple, x, y);
}

// A round spotlight that falls to 0 at the map's edges: the floor tiles it,
// the two-light scene moves two copies of it over its relief. That scene
// reads the map transposed, its rows across the screen, so the spot is
// narrower along the map's rows by the pixels' aspect.
uint8_t Spotlight(int x, int y) {
  const float dx = (x - 127.5f) / 128.0f * Mode13hAspect, dy = (y - 127.5f) / 128.0f;
  const float r = std::sqrt(dx * dx + dy * dy);
  const float fall = std::pow(Clamp01(1.0f - r), 0.6f);
  const float rim = 0.18f * std::exp(-std::pow((r - 0.55f) / 0.06f, 2.0f));
  return DitheredByte(0.92f * fall + rim * (r < 1.0f), x, y);
}

}  // namespace

void MakeFlightArt(DataBlockSet& blocks) {
  MosaicRamps ramps{};
  const Palette palette = MosaicPalette(ramps);
  SetBlock(blocks, block::P0, palette.ToDac());
  ShadeCurve curve;
  curve.identityLevel = 90;
  curve.shadowGamma = 0.8f;
  curve.shadowTint = {0.55f, 0.7f, 1.0f};
  curve.highlight = FromSrgb8(255, 246, 225);
  curve.highlightAmount = 0.75f;
  SetBlock(blocks, block::A0, BuildShadeTable(palette, curve));
  SetBlock(blocks, block::B0, MakeMap(256, 256, Environment));
  SetBlock(blocks, block::B1, MakeMap(256, 256, [&](int x, int y) { return Mosaic(ramps, x, y); }));
  SetBlock(blocks, block::B2, MakeMap(256, 256, [&](int x, int y) { return Lattice(ramps, x, y); }));
  SetBlock(blocks, block::B10, MakeMap(256, 256, Spotlight));
  SetBlock(blocks, block::B12, MakeMap(256, 256, MosaicRelief));
}

}  // namespace content
