// Ray tables of the slanted plane and the row walk shared by the floor and
// the landscape.
#pragma once

#include <cstdint>

constexpr int32_t HeightScaleTableBytes = 512 * 256;

// Fills every ray table; `heightScaleTable` is the 131,072-byte buffer the
// entry point allocates for it.
void BuildRayTables(uint8_t* heightScaleTable);
