// A scene palette made of ramps, one per hue, and the nearest-colour search
// in OKLab that the shade tables and the dithering use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "content/paint/colour_space.h"

namespace content {

struct RampStop {
  float at = 0;  // 0 (dark end) .. 1 (light end)
  LinearRgb colour;
};

// Index 0 is black and is never chosen by the matcher: overlays, sprites and
// band textures use it as transparent.
class Palette {
 public:
  Palette();

  // Appends `count` entries running through the stops (interpolated in
  // OKLab); returns the index of the first.
  int AddRamp(int count, std::initializer_list<RampStop> stops);
  int AddColour(const LinearRgb& colour);

  int Size() const { return static_cast<int>(entries_.size()); }
  // The entry as the DAC shows it (6-bit values).
  LinearRgb Shown(int index) const;
  // 768 bytes of red, green, blue, 0..63; entries past Size() are black.
  std::vector<uint8_t> ToDac() const;

 private:
  std::vector<LinearRgb> entries_;
};

// Nearest palette entry in OKLab among the indices first .. Size() - 1.
class PaletteMatcher {
 public:
  explicit PaletteMatcher(const Palette& palette, int first = 1);

  int Nearest(const OkLab& lab) const;
  int Nearest(const LinearRgb& colour) const { return Nearest(ToOkLab(colour)); }
  const OkLab& Lab(int index) const { return labs_[index]; }
  const LinearRgb& Shown(int index) const { return shown_[index]; }
  int Size() const { return static_cast<int>(labs_.size()); }

 private:
  int first_;
  std::vector<OkLab> labs_;
  std::vector<LinearRgb> shown_;
};

}  // namespace content
