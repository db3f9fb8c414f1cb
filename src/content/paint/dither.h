// Full-colour images and their reduction to a scene palette by error
// diffusion in OKLab.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/paint/colour_space.h"
#include "content/paint/palette.h"

namespace content {

struct ColourImage {
  ColourImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  LinearRgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const LinearRgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

  int width, height;
  std::vector<LinearRgb> pixels;
};

enum class DitherWrap { None, Horizontal };

// Floyd-Steinberg in serpentine order, the error carried in OKLab (damped by
// `strength` so that flat areas stay calm). With Horizontal the error wraps
// from the last column to the first, so that maps that tile stay seamless.
// Where `opaque` is given and 0, the output is 0 (transparent) and no error
// crosses the pixel.
std::vector<uint8_t> DitherImage(const ColourImage& image, const PaletteMatcher& matcher,
                                 DitherWrap wrap = DitherWrap::None, float strength = 0.85f,
                                 const std::vector<uint8_t>* opaque = nullptr);

}  // namespace content
