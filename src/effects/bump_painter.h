// The interference and two-light bump mappings.
#pragma once

#include <cstdint>

class BumpPainter {
 public:
  void PrepareHeightMaps(const uint8_t* texture, uint8_t* mapA, uint8_t* mapB) const;
  void InterferenceBump(int32_t t, const uint8_t* shadeTable, const uint8_t* mapA, const uint8_t* mapB,
                        const uint8_t* texture, const uint8_t* lightMap) const;
  // The first pass of InterferenceBump: the interference of the two height
  // maps, one height 0 ... 15 per pixel of the back buffer.
  void InterferenceHeights(int32_t t, const uint8_t* mapA, const uint8_t* mapB) const;
  void TwoLightBump(int32_t t, const uint8_t* shadeTable, const uint8_t* colourPicture, const uint8_t* lightMap,
                    const uint8_t* heightPicture) const;
};
