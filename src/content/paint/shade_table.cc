/*
 * Computes the colour each palette entry should have at each light level, then stores the nearest
 * entry's index. Levels up to the identity level darken, those above move towards the highlight.
 */
#include "content/paint/shade_table.h"

#include <cmath>

namespace content {

LinearRgb ShadeTarget(const LinearRgb& colour, int level, const ShadeCurve& curve) {
  if (level <= curve.identityLevel) {
    // identityLevel must be at least 1. With 128 and shadowGamma 1.3, level 64 gives f = 0.5 and a
    // brightness of 0.5^2.86, about 0.14; at level 128 both factor and tint are 1.
    const float f = static_cast<float>(level) / curve.identityLevel;
    const LinearRgb tint = Mix(curve.shadowTint, LinearRgb{1, 1, 1}, f);
    return Multiply(Scale(colour, std::pow(f, 2.2f * curve.shadowGamma)), tint);
  }
  const float g = static_cast<float>(level - curve.identityLevel) / (255 - curve.identityLevel);
  return Clamp(Mix(colour, curve.highlight, g * g * curve.highlightAmount));
}

std::vector<uint8_t> BuildShadeTable(const Palette& palette, const ShadeCurve& curve) {
  // The default search starts at index 1, so even black results never become the transparent 0.
  const PaletteMatcher matcher(palette);
  std::vector<uint8_t> table(65536);
  for (int colour = 0; colour < 256; ++colour) {
    const LinearRgb base = colour < palette.Size() ? matcher.Shown(colour) : LinearRgb{};
    for (int level = 0; level < 256; ++level) {
      table[colour * 256 + level] = static_cast<uint8_t>(matcher.Nearest(ShadeTarget(base, level, curve)));
    }
  }
  return table;
}

}  // namespace content
