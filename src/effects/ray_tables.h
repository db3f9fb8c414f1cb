// Ray tables of the slanted plane and the row walk shared by the floor and
// the landscape. Each screen row casts one ray: the row gives a ray angle
// below the horizontal, the angle a distance along the plane, and the
// distance with the heading a start point and a step in map coordinates.
#pragma once

#include <cstdint>

#include "common/wrap32.h"
#include "display/frame_buffer.h"
#include "engine3d/sine_tables.h"

constexpr int32_t HeightScaleTableBytes = 512 * 256;

constexpr int32_t RayAngleEntries = 1024;
constexpr int32_t FogEntries = 512;
constexpr int32_t WaveEntries = 256;

// Ray angle of screen row k below the view axis, in units of pi/1024.
extern int32_t RowAngleTable[ScreenHeight];
// Distance along the plane for ray angle j (j = 0 runs to the horizon).
extern int32_t RayDistanceTable[RayAngleEntries];
// Fog level for ray angle j: 511 * 65,536 / distance.
extern int32_t FogTable[FogEntries];
// 512 rows of 256 bytes: row j, byte k is the screen drop of height k at
// ray angle j, at most 255. Lives in the buffer given to BuildRayTables.
extern uint8_t* HeightScaleTable;
extern int32_t WaveShadeTable[WaveEntries];
extern int32_t WaveHeightTable[WaveEntries];

// Fills every ray table; `heightScaleTable` is the 131,072-byte buffer the
// entry point allocates for it.
void BuildRayTables(uint8_t* heightScaleTable);

// The view of the plane, shared by the floor and the landscape and kept for
// the whole show: the offsets carry over from one effect's scene to the other.
struct FloorView {
  int32_t pitch;    // added to RowAngleTable[row] to give the row's ray angle
  int32_t heading;  // 0 ... 1023, index into SineTable and CosineTable
  int32_t floorOffsetU;
  int32_t floorOffsetV;
};
extern FloorView FloorState;

// The sky picture the plane effects bind (512 columns x 128 rows).
extern const uint8_t* PlaneSkyPicture;

// Screen row of the horizon for `pitch`: the lowest row whose ray does not
// reach the plane, or -1 when every row sees it.
int32_t FindHorizonRow(int32_t pitch);

// Row-walk constants of one effect.
struct FloorWalk {
  int32_t largestRayAngle;
  int distanceShift;
  int fractionShift;
};
// The floor's coordinates are 16.16, the landscape's 8.8.
constexpr FloorWalk BumpFloorWalk = {1023, 7, 5};
constexpr FloorWalk LandscapeWalk = {511, 8, 13};

// Map coordinates of the rightmost column of a row and the step to the next
// column on the left, as 32-bit patterns that wrap on overflow.
struct FloorRowStart {
  uint32_t u, v, du, dv;
};
FloorRowStart StartFloorRow(int32_t rayAngle, const FloorWalk& walk);

// Calls pixel(x, u, v) for every screen column of a row with ray angle
// `rayAngle`, from the clip window's right edge down to column 0: the walk
// runs from right to left, two additions per column. u and v are the 32-bit
// patterns of the map coordinates; the effects take their map index from
// bits well below bit 31, so the sign does not matter to them.
template <typename PixelWork>
inline void WalkFloorRow(int32_t rayAngle, const FloorWalk& walk, PixelWork&& pixel) {
  const FloorRowStart start = StartFloorRow(rayAngle, walk);
  uint32_t u = start.u;
  uint32_t v = start.v;
  for (int32_t x = ClipWindow.right; x >= 0; --x) {
    pixel(x, u, v);
    u += start.du;
    v += start.dv;
  }
}

// Fills what lies above the horizon before any row is walked: with no
// horizon row, rows 0 ... 127 become colour 0; otherwise sky(horizonRow)
// paints the rows from the horizon row up to row 0.
void ClearUpperRows();
template <typename SkyWork>
inline void PaintAboveHorizon(int32_t horizonRow, SkyWork&& sky) {
  if (horizonRow < 0) {
    ClearUpperRows();
  } else {
    sky(horizonRow);
  }
}

// Calls row(y, rayAngle) for the screen rows that see the plane, from the
// clip window's bottom upward: rows whose ray angle lies in
// 1 ... walk.largestRayAngle.
template <typename RowWork>
inline void ForEachFloorRow(const FloorWalk& walk, RowWork&& row) {
  for (int32_t y = ClipWindow.bottom; y >= 0; --y) {
    const int32_t rayAngle = Add32(FloorState.pitch, RowAngleTable[y]);
    if (rayAngle <= 0) break;  // the angle only shrinks further up
    if (rayAngle <= walk.largestRayAngle) row(y, rayAngle);
  }
}
