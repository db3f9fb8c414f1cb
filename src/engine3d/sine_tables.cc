/*
 * Fills the integer tables from floating-point sines; the casts drop the fraction towards zero, so
 * SineTable and CosineTable stay within -1024 to 1024.
 */
#include "engine3d/sine_tables.h"

#include <cmath>

int32_t SineTable[SineEntries];
int32_t CosineTable[SineEntries];
int32_t ByteSineTable[ByteSineEntries];

void BuildSineTables() {
  for (int32_t i = 0; i < SineEntries; ++i) {
    const double angle = (2.0 * i) * ShowPi * (1.0 / 1024.0);
    SineTable[i] = static_cast<int32_t>(1024.0 * std::sin(angle));
    CosineTable[i] = static_cast<int32_t>(1024.0 * std::cos(angle));
  }
  for (int32_t i = 0; i < ByteSineEntries; ++i) {
    const double angle = (2.0 * i) * ShowPi * (1.0 / 256.0);
    // Centred on 128: entry 64 gives 255, entry 192 gives 1.
    ByteSineTable[i] = static_cast<int32_t>(128.0 + 127.0 * std::sin(angle));
  }
}
