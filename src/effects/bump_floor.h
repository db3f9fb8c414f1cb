// The bump-mapped floor: an endless textured plane seen at a slant from a
// slowly turning camera, lit by a sliding light pattern that the bumps of a
// height map bend.
#pragma once

#include <cstdint>

// The light of the last pixel drawn; each pixel's level averages its own
// light with it. Kept from pixel to pixel, row to row and frame to frame.
extern uint8_t PrevLight;

// Derives the slope maps from `heightMap` (256x256 bytes each), takes in the
// colour map and the light map with them, and binds the shared ShadeTable and
// the plane's sky picture for the frames.
void PrepareBumpFloor(const uint8_t* colourMap, const uint8_t* lightMap, uint8_t* slopeDown, uint8_t* slopeAcross,
                      const uint8_t* heightMap, const uint8_t* shadeTable, const uint8_t* skyPicture);
// Draws one frame for scene time t into the back buffer.
void DrawBumpFloor(int32_t t);

// Slope of height `c` against its nearer neighbour `near` and the one beyond
// it, `far`, clamped to a signed byte.
int8_t HeightSlope(uint8_t c, uint8_t near, uint8_t far);

// Returns the plane's view (FloorState) and PrevLight to their start values,
// for a second run of the show in one process.
void ResetFloorState();
