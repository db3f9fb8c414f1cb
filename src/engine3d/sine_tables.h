// Integer sine and cosine tables, built once at start-up; every frame reads
// them instead of computing a trigonometric function. Readers mask the index
// (1023 for the first two, 255 for the byte table).
#pragma once

#include <cstdint>

constexpr int32_t SineEntries = 1024;
constexpr int32_t ByteSineEntries = 256;

extern int32_t SineTable[SineEntries];
extern int32_t CosineTable[SineEntries];
extern int32_t ByteSineTable[ByteSineEntries];

// The value of pi that the show's tables are built with (ten decimals).
constexpr double ShowPi = 3.1415926535;

void BuildSineTables();

inline int32_t Sine(int32_t index) { return SineTable[index & (SineEntries - 1)]; }
inline int32_t Cosine(int32_t index) { return CosineTable[index & (SineEntries - 1)]; }
