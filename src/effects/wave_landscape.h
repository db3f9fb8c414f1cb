// The wave landscape.
#pragma once

#include <cstdint>

void PrepareWaveLandscape(const uint8_t* colourMap, const uint8_t* shadeTable,
                          const uint8_t* skyPicture);
void DrawWaveLandscape(int32_t t);
