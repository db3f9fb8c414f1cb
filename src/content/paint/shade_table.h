// Shade and mix tables: entry colour * 256 + level is the palette index of
// that colour lit at that level, found by nearest colour in OKLab.
#pragma once

#include <cstdint>
#include <vector>

#include "content/paint/colour_space.h"
#include "content/paint/palette.h"

namespace content {

struct ShadeCurve {
  int identityLevel = 128;        // the level at which an entry is its own colour
  float shadowGamma = 1.3f;       // how steeply the colour darkens below it (0 is black)
  LinearRgb shadowTint{1, 1, 1};  // tints the shadows (cool shadows for night scenes)
  LinearRgb highlight{1, 1, 1};   // the colour that level 255 moves towards
  float highlightAmount = 0.6f;
};

// The colour (linear light) that `colour` takes at `level` 0..255.
LinearRgb ShadeTarget(const LinearRgb& colour, int level, const ShadeCurve& curve);

// 65,536 bytes; rows of indices past the palette's size shade black.
std::vector<uint8_t> BuildShadeTable(const Palette& palette, const ShadeCurve& curve);

}  // namespace content
