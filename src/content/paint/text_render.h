// Text for the show's pictures, rendered with FreeType from the packaged
// DejaVu fonts into coverage masks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// A coverage mask, 0..1 per pixel, row-major.
struct Mask {
  Mask() = default;
  Mask(int w, int h) : width(w), height(h), alpha(static_cast<size_t>(w) * h, 0.0f) {}
  float At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : alpha[static_cast<size_t>(y) * width + x];
  }
  // The writable cell; (x, y) must lie inside.
  float& Cell(int x, int y) { return alpha[static_cast<size_t>(y) * width + x]; }

  int width = 0, height = 0;
  std::vector<float> alpha;
};

enum class Typeface { SerifBold, SansBold, SansBook, SansCondensedBold };

// The font file of a typeface (from fonts-dejavu-core).
std::string FontFile(Typeface face);

// `text` (ASCII) set on one line at `pixelHeight` pixels per em, with
// `tracking` extra pixels between letters; the mask is as tight as the ink
// plus `margin` pixels on every side. Throws std::runtime_error naming the
// font file when it cannot be read.
Mask RenderText(Typeface face, int pixelHeight, std::string_view text, int tracking = 0, int margin = 0,
                double horizontalScale = 1.0);

// Text for a screen whose pixels are `pixelAspect` times as tall as wide: as
// wide as RenderText sets it at `pixelHeight`, on 1/pixelAspect as many rows,
// so that the letters keep their shapes on the screen.
Mask RenderScreenText(Typeface face, int pixelHeight, std::string_view text, float pixelAspect, int tracking = 0);

// Coverage grown by `radius` pixels (a round brush), for outlines.
Mask Dilate(const Mask& mask, int radius);
// A box blur of `radius` applied twice, for glows and soft shadows.
Mask Blur(const Mask& mask, int radius);

}  // namespace content
