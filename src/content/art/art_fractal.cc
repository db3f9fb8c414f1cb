/*
 * Renders a 360x240 Mandelbrot still and stores it with its palette. Seahorse iterates z = z² + c
 * for a screen point and hands the smoothed escape count to EscapeColour, which blends between
 * linear RGB stops. The picture is then dithered to the entries of SeahorsePalette, so a new stop
 * shows well only if a ramp passes near it.
 */
#include "content/art/art_fractal.h"

#include <cmath>

#include "content/art/art_kit.h"
#include "content/paint/canvas.h"
#include "content/paint/palette.h"

namespace content {

namespace {

Palette SeahorsePalette() {
  Palette p;
  p.AddRamp(72, {{0, FromSrgb8(2, 4, 16)}, {0.5f, FromSrgb8(16, 46, 110)}, {1, FromSrgb8(90, 170, 220)}});
  p.AddRamp(64, {{0, FromSrgb8(6, 20, 24)}, {0.5f, FromSrgb8(30, 130, 130)}, {1, FromSrgb8(190, 250, 230)}});
  p.AddRamp(64, {{0, FromSrgb8(30, 14, 4)}, {0.5f, FromSrgb8(220, 150, 50)}, {1, FromSrgb8(255, 248, 220)}});
  p.AddRamp(48, {{0, FromSrgb8(20, 6, 12)}, {0.5f, FromSrgb8(180, 70, 90)}, {1, FromSrgb8(255, 200, 200)}});
  return p;
}

// Colour of a smooth escape count: deep blue through teal and gold to
// white, repeating slowly.
LinearRgb EscapeColour(double n) {
  static const LinearRgb Stops[] = {FromSrgb8(6, 14, 50),    FromSrgb8(20, 110, 140), FromSrgb8(190, 240, 220),
                                    FromSrgb8(230, 160, 60), FromSrgb8(150, 50, 70),  FromSrgb8(6, 14, 50)};
  // The last stop repeats the first, so the wrap at 5 leaves no seam. For n = 20, t is 3.81: 81%
  // of the way from stop 3 to stop 4.
  const double t = std::fmod(std::log(n + 1) * 2.4 + 1.5, 5.0);
  const int k = static_cast<int>(t);
  return Mix(Stops[k], Stops[k + 1], static_cast<float>(t - k));
}

LinearRgb Seahorse(float px, float py) {
  // The mode's pixels are taller than wide: a row spans more of the plane.
  constexpr double CentreX = -0.74364, CentreY = 0.13182, Height = 0.0105;
  const double scale = Height / 240;
  const double cx = CentreX + (px - 180) * scale / PixelAspect(360, 240);
  const double cy = CentreY - (py - 120) * scale;
  double x = 0, y = 0;
  constexpr int Limit = 700;
  for (int i = 0; i < Limit; ++i) {
    const double xx = x * x, yy = y * y;
    if (xx + yy > 256) {
      // One more iteration about squares |z|, which raises i and the double logarithm by 1 each,
      // so the count has no steps: 2 comes off at |z| = 16, 3 at |z| = 256.
      const double smooth = i + 1 - std::log2(std::log2(xx + yy) / 2);
      return EscapeColour(smooth);
    }
    // y goes first because it needs the old x.
    y = 2 * x * y + cy;
    x = xx - yy + cx;
  }
  return FromSrgb8(2, 3, 12);
}

}  // namespace

void MakeFractalArt(DataBlockSet& blocks) {
  const Palette palette = SeahorsePalette();
  SetBlock(blocks, block::P5, palette.ToDac());
  SetBlock(blocks, block::G, DitherImage(RenderImage(360, 240, 2, Seahorse), PaletteMatcher(palette)));
}

}  // namespace content
