// Moving base layers and transparent overlays of the 2D scenes.
#pragma once

#include <cstdint>

class LayerPainter {
 public:
  void ScrollTiles(int32_t t, const uint8_t* texture) const;
  void WobblePicture(int32_t t, const uint8_t* picture) const;
  void OverlayPicture(const uint8_t* picture, int32_t whole) const;
  void DrawSprite(const uint8_t* strip, int32_t width, int32_t height, int32_t centreX,
                  int32_t centreY, int32_t frame) const;
};
