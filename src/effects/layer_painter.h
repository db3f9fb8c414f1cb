// Moving base layers and transparent overlays of the 2D scenes.
#pragma once

#include <cstdint>
#include <memory>

// What LayerPainter::WobblePicture draws from: for each row of a 256 x 256
// picture, each step d = 0, 1, 2 and each column c, the bytes of columns c
// and c + d (mod 256) of the row, in screen order. Made once for a picture
// that the wobble shows frame after frame, so that a frame reads a screen
// pixel pair at once; it holds the picture as it was when made (384 KB).
class WobblePairs {
 public:
  explicit WobblePairs(const uint8_t* picture);
  // The pairs of picture row `row` (0 ... 255).
  const uint8_t* Row(int32_t row) const;

 private:
  std::unique_ptr<uint8_t[]> pairs_;
};

class LayerPainter {
 public:
  void ScrollTiles(int32_t t, const uint8_t* texture) const;
  void WobblePicture(int32_t t, const WobblePairs& picture) const;
  void OverlayPicture(const uint8_t* picture, int32_t whole) const;
  void DrawSprite(const uint8_t* strip, int32_t width, int32_t height, int32_t centreX, int32_t centreY,
                  int32_t frame) const;
};
