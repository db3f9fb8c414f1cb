// The textured band and the glass band.
#pragma once

#include <cstdint>

// Refers to blocks the entry point owns; releases nothing.
struct BandContext {
  const uint8_t* bandSource = nullptr;
  const uint8_t* rowShades = nullptr;
  const uint8_t* bandTexture = nullptr;
  const uint8_t* bandRelief = nullptr;
  const uint8_t* mixTable = nullptr;
};

void DrawTexturedBand(const BandContext& context, int32_t t);
void DrawGlassBand(const BandContext& context, int32_t t);
