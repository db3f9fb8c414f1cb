// Painting coverage masks into full-colour images, for titles, panels and
// sprites that are dithered afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "content/paint/dither.h"
#include "content/paint/text_render.h"

namespace content {

using ColourAt = std::function<LinearRgb(int x, int y)>;

// Blends `colour` over the image through the mask placed at (left, top).
void PaintMask(ColourImage& image, const Mask& mask, int left, int top, const ColourAt& colour, float opacity = 1.0f);
inline void PaintMask(ColourImage& image, const Mask& mask, int left, int top, const LinearRgb& colour,
                      float opacity = 1.0f) {
  PaintMask(
      image, mask, left, top, [colour](int, int) { return colour; }, opacity);
}

// Sets `opaque` (one byte per image pixel) where the placed mask exceeds
// `threshold`.
void MarkOpaque(std::vector<uint8_t>& opaque, int imageWidth, int imageHeight, const Mask& mask, int left, int top,
                float threshold = 0.5f);

// A filled rectangle with rounded corners, anti-aliased; `pixelAspect` (a
// pixel's height for its width) keeps the corners round on the screen.
Mask RoundedRectangle(int width, int height, float radius, float pixelAspect = 1);
// A ring or disc: coverage of the annulus between the radii around the
// centre, radii counted in pixel widths (an ellipse in rows when the pixels
// are taller than wide).
Mask Annulus(int size, float inner, float outer, float pixelAspect = 1);

}  // namespace content

namespace content {

// A picture rendered by `shade` at pixel coordinates (centres at +0.5),
// averaging samples x samples points per pixel in linear light.
ColourImage RenderImage(int width, int height, int samples, const std::function<LinearRgb(float x, float y)>& shade);

}  // namespace content
