// The tweaked planar 256-colour modes: unchained VGA modes reached from mode
// 13h by reprogramming the sequencer, the miscellaneous output register and
// the CRT controller, and the upload of a row-major picture into the planes.
#pragma once

#include <cstdint>

constexpr int32_t PlanarModeCount = 6;
constexpr int32_t MaxPlanarPairs = 16;

// One mode as stored: the misc output value (0: keep mode 13h's), the number
// of CRT controller pairs, the pairs (index, value) in the order they are
// written, and the screen size with its bytes per plane.
struct PlanarModeEntry {
  uint8_t misc;
  uint8_t count;
  uint8_t pairs[MaxPlanarPairs][2];
  int32_t width;
  int32_t height;
  int32_t bytesPerPlane;
};

extern const PlanarModeEntry PlanarModeTable[PlanarModeCount];

// What the last mode switch recorded.
struct PlanarScreen {
  int32_t mode;
  int32_t width;
  int32_t height;
  int32_t bytesPerPlane;
};
extern PlanarScreen CurrentPlanarScreen;

// Switches to mode 0 ... 5 of the table, clears all four planes and sets the
// display start to 0. Other mode numbers change nothing.
void EnterPlanarMode(int32_t mode);
// Makes the following video memory writes go to the planes set in `mask`
// (bit p = plane p). Writes only the sequencer data port: the index is left
// on the map mask by EnterPlanarMode.
void SelectPlane(uint8_t mask);
// Plane p = 0 ... 3 in turn receives picture bytes p, p + 4, p + 8, ... at
// video memory bytes 0, 1, 2, ... (width x height / 4 bytes per plane).
void UploadPlanarPicture(const uint8_t* picture, int32_t width, int32_t height);
