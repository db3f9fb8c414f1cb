// The wave landscape: a height field of two moving sine waves seen from a
// turning, nodding camera, with a scrolling sky above the horizon and a fog
// toward it. Rows are cast nearest first; per screen column the highest row
// drawn so far hides what lies farther away and lower.
#pragma once

#include <cstdint>

#include "display/frame_buffer.h"

// Screen row of the highest pixel drawn so far in each column this frame.
extern int32_t ColumnTop[ScreenWidth];

// The camera of the frame at scene time t: it nods between pitch 40 and 200
// and turns with the heading; the wave phase moves both waves.
struct LandscapeView {
  int32_t pitch;
  int32_t heading;
  uint32_t phase;
};
LandscapeView LandscapeViewAt(int32_t t);

// Paints screen rows `horizonRow` up to 0 from the bound sky picture: the
// sky's bottom row sits on the horizon row and its columns scroll with
// FloorState.heading, wrapping every 512.
void PaintLandscapeSky(int32_t horizonRow);

// Binds the colour map, the shared ShadeTable and the plane's sky picture
// (512 columns x 128 rows) for the frames. Most fog reads of the frames come
// from a copy of the shade table made here, so the table's bytes must stay
// as they are while it is bound.
void PrepareWaveLandscape(const uint8_t* colourMap, const uint8_t* shadeTable, const uint8_t* skyPicture);
// Draws one frame for scene time t into the back buffer.
void DrawWaveLandscape(int32_t t);

// Index of the fog read: colour `lit` at fog level `fogLevel` in the 256x256
// shade table. Fog levels above 255 reach into the next colour's row, as the
// show draws them; the index stops at the table's last byte, so the nearest
// rows of colour 255 never read past the table.
inline uint32_t FogShadeIndex(uint32_t lit, int32_t fogLevel) {
  const uint32_t index = (lit << 8) + static_cast<uint32_t>(fogLevel);
  return index < 65535u ? index : 65535u;
}
