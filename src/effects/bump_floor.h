// The bump-mapped floor.
#pragma once

#include <cstdint>

void PrepareBumpFloor(const uint8_t* colourMap, const uint8_t* lightMap, uint8_t* slopeDown,
                      uint8_t* slopeAcross, const uint8_t* heightMap, const uint8_t* shadeTable,
                      const uint8_t* skyPicture);
void DrawBumpFloor(int32_t t);
