/*
 * Makes coverage masks for simple shapes, blends masks into linear-light images and renders whole
 * pictures by supersampling. A mask knows nothing of its place: PaintMask and MarkOpaque take the
 * same left and top and clip to the image, so a shape may hang over any edge.
 */
#include "content/paint/canvas.h"

#include <algorithm>
#include <cmath>

namespace content {

void PaintMask(ColourImage& image, const Mask& mask, int left, int top, const ColourAt& colour, float opacity) {
  for (int y = 0; y < mask.height; ++y) {
    const int iy = top + y;
    if (iy < 0 || iy >= image.height) continue;
    for (int x = 0; x < mask.width; ++x) {
      const int ix = left + x;
      if (ix < 0 || ix >= image.width) continue;
      const float a = mask.At(x, y) * opacity;
      if (a <= 0) continue;
      // The colour function receives image coordinates, not mask coordinates, so a gradient stays
      // fixed to the picture when the mask moves.
      image.At(ix, iy) = Mix(image.At(ix, iy), colour(ix, iy), std::min(a, 1.0f));
    }
  }
}

void MarkOpaque(std::vector<uint8_t>& opaque, int imageWidth, int imageHeight, const Mask& mask, int left, int top,
                float threshold) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const int ix = left + x, iy = top + y;
      if (ix < 0 || iy < 0 || ix >= imageWidth || iy >= imageHeight) continue;
      // Only ever sets bytes, so calls for several masks build up their union; the caller provides
      // a zeroed array of imageWidth * imageHeight.
      if (mask.At(x, y) > threshold) opaque[static_cast<size_t>(iy) * imageWidth + ix] = 1;
    }
  }
}

Mask RoundedRectangle(int width, int height, float radius, float pixelAspect) {
  Mask mask(width, height);
  const float rows = radius / pixelAspect;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Clamping finds the nearest point of the rectangle inset by the radius. The radius may not
      // exceed half the width, nor rows half the height, or clamp's bounds cross.
      const float cx = std::clamp(x + 0.5f, radius, width - radius);
      const float cy = std::clamp(y + 0.5f, rows, height - rows);
      const float d = std::hypot(x + 0.5f - cx, (y + 0.5f - cy) * pixelAspect);
      mask.Cell(x, y) = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
    }
  }
  return mask;
}

Mask Annulus(int size, float inner, float outer, float pixelAspect) {
  Mask mask(size, size);
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, (y + 0.5f - c) * pixelAspect);
      // With radii 4 and 6, a distance of 5 gives 1, 6 gives 0.5 and 6.5 gives 0.
      mask.Cell(x, y) = std::clamp(std::min(outer - d, d - inner) + 0.5f, 0.0f, 1.0f);
    }
  }
  return mask;
}

}  // namespace content

namespace content {

ColourImage RenderImage(int width, int height, int samples, const std::function<LinearRgb(float x, float y)>& shade) {
  ColourImage image(width, height);
  const float weight = 1.0f / (samples * samples);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      LinearRgb sum;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          // Two samples per axis fall at offsets 0.25 and 0.75; samples must be at least 1.
          sum = Add(sum, shade(x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples));
        }
      }
      image.At(x, y) = Scale(sum, weight);
    }
  }
  return image;
}

}  // namespace content
