// The one scaler of the scan-out for every output: the window, the upscaled
// screenshot and the video. It turns an indexed picture and its palette into
// 32-bit colours on a canvas, the picture filling the largest 4:3 rectangle
// in the middle (as on a monitor of the time) and black bars around it.
//
// Sharp scaling enlarges the picture by whole factors with nearest neighbour
// (at least as large as the rectangle), then filters that linearly down to
// the rectangle, so pixels stay crisp and even in size with at most one
// blended canvas pixel at each source pixel's edge. Nearest scaling maps
// every canvas pixel to the one source pixel under its centre, so each holds
// exactly one palette colour.
//
// Canvas pixels are 0xAARRGGBB words (alpha 255): bytes B, G, R, A in
// memory on a little-endian machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/picture/picture_geometry.h"
#include "host/picture/scaling.h"

namespace host {

// The DAC's 768 bytes as opaque ARGB8888 colours, each component expanded
// to 8 bits as image::ExpandDacPalette does.
void PackDacPalette(const uint8_t* dac, uint32_t (&colours)[256]);

class PictureScaler {
 public:
  // Prepares the scaling of a source of this size onto a canvas of this
  // size. Cheap when nothing changed; allocates only when a size grows.
  void Configure(int sourceWidth, int sourceHeight, int canvasWidth, int canvasHeight, Scaling scaling);

  // Writes canvas rows [rowBegin, rowEnd) of the picture `pixels` (source
  // width x height indices, row-major) into `canvas`, `pitch` pixels from
  // one row to the next. Rows may be written by several threads at once.
  void ScaleRows(const uint8_t* pixels, const uint32_t (&colours)[256], uint32_t* canvas, ptrdiff_t pitch, int rowBegin,
                 int rowEnd) const;
  // The whole canvas.
  void Scale(const uint8_t* pixels, const uint32_t (&colours)[256], uint32_t* canvas, ptrdiff_t pitch) const {
    ScaleRows(pixels, colours, canvas, pitch, 0, canvasHeight_);
  }

  // Where the picture lies on the canvas.
  const PictureRect& Picture() const { return picture_; }

 private:
  // One canvas column's or row's source: pixel `first`, blended towards
  // `second` by weight/256 (weight 0: `first` alone).
  struct Tap {
    int32_t first = 0;
    int32_t second = 0;
    uint32_t weight = 0;
    friend bool operator==(const Tap&, const Tap&) = default;
  };
  static void MakeTaps(int source, int picture, int factor, Scaling scaling, std::vector<Tap>& taps);
  void ScalePictureRow(const uint8_t* pixels, const uint32_t (&colours)[256], uint32_t* out, const Tap& row) const;

  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  Scaling scaling_ = Scaling::Sharp;
  PictureRect picture_;
  std::vector<Tap> columns_;  // one per picture column
  std::vector<Tap> rows_;     // one per picture row
};

}  // namespace host
