// The interference and two-light bump mappings.
#pragma once

#include <cstdint>

class BumpPainter {
 public:
  void PrepareHeightMaps(const uint8_t* texture, uint8_t* mapA, uint8_t* mapB) const;
  void InterferenceBump(int32_t t, const uint8_t* shadeTable, const uint8_t* mapA,
                        const uint8_t* mapB, const uint8_t* texture,
                        const uint8_t* lightMap) const;
  void TwoLightBump(int32_t t, const uint8_t* shadeTable, const uint8_t* colourPicture,
                    const uint8_t* lightMap, const uint8_t* heightPicture) const;
};
