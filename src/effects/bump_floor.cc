#include "effects/bump_floor.h"

#include <algorithm>

#include "display/texture_slots.h"
#include "effects/ray_tables.h"

uint8_t PrevLight = 0;

namespace {

constexpr int32_t MapBytes = 256 * 256;
constexpr int32_t FloorPitch = 300;

struct BumpFloorMaps {
  const uint8_t* colourMap;
  const uint8_t* lightMap;
  const int8_t* slopeDown;
  const int8_t* slopeAcross;
};
BumpFloorMaps Maps = {};

// Neighbours are taken at 16-bit wrapped indices: the cell left of column 0
// is the last cell of the previous row, above row 0 lie rows 255 and 254.
uint8_t MapCell(const uint8_t* map, int32_t index) { return map[index & (MapBytes - 1)]; }

}  // namespace

int8_t HeightSlope(uint8_t c, uint8_t near, uint8_t far) {
  const int32_t slope = (c - near) - ((far - near) >> 2);
  return static_cast<int8_t>(std::clamp(slope, -128, 127));
}

void PrepareBumpFloor(const uint8_t* colourMap, const uint8_t* lightMap, uint8_t* slopeDown,
                      uint8_t* slopeAcross, const uint8_t* heightMap, const uint8_t* shadeTable,
                      const uint8_t* skyPicture) {
  for (int32_t n = 0; n < MapBytes; ++n) {
    const uint8_t c = heightMap[n];
    slopeAcross[n] = static_cast<uint8_t>(
        HeightSlope(c, MapCell(heightMap, n - 1), MapCell(heightMap, n - 2)));
    slopeDown[n] = static_cast<uint8_t>(
        HeightSlope(c, MapCell(heightMap, n - 256), MapCell(heightMap, n - 512)));
  }
  Maps = {colourMap, lightMap, reinterpret_cast<const int8_t*>(slopeDown),
          reinterpret_cast<const int8_t*>(slopeAcross)};
  ShadeTable = shadeTable;
  PlaneSkyPicture = skyPicture;
}

void DrawBumpFloor(int32_t t) {
  FloorState.pitch = FloorPitch;
  FloorState.heading = (Neg32(t) >> 2) & 1023;
  // The plane turns but does not travel: only the offsets' low bytes move.
  FloorState.floorOffsetV = (FloorState.floorOffsetV + (FloorState.heading & 255)) & 255;
  FloorState.floorOffsetU = (FloorState.floorOffsetU - (Cosine(t) & 255)) & 255;

  PaintAboveHorizon(FindHorizonRow(FloorState.pitch), [](int32_t horizonRow) {
    for (int32_t y = horizonRow; y >= 0; --y) std::fill_n(RowTable[y], ScreenWidth, uint8_t{0});
  });

  const uint8_t* colourMap = Maps.colourMap;
  const uint8_t* lightMap = Maps.lightMap;
  const int8_t* slopeDown = Maps.slopeDown;
  const int8_t* slopeAcross = Maps.slopeAcross;
  const uint8_t* shade = ShadeTable;
  const uint8_t tickStep = static_cast<uint8_t>(t);
  uint8_t prevLight = PrevLight;
  ForEachFloorRow(BumpFloorWalk, [&](int32_t y, int32_t rayAngle) {
    uint8_t* row = RowTable[y];
    WalkFloorRow(rayAngle, BumpFloorWalk, [&](int32_t x, uint32_t u, uint32_t v) {
      const uint32_t ui = (u >> 16) & 255;
      const uint32_t vi = (v >> 16) & 255;
      const uint32_t cell = (vi << 8) | ui;
      // The slope across the rows displaces the light's column, the slope
      // along the row its row; t slides the pattern one cell per tick.
      const uint8_t lx = static_cast<uint8_t>(slopeDown[cell] + ui + tickStep);
      const uint8_t ly = static_cast<uint8_t>(slopeAcross[cell] + vi + tickStep);
      const uint8_t light = lightMap[(ly << 8) | lx];
      const uint32_t level = (light + prevLight) >> 1;
      prevLight = light;
      row[x] = shade[(colourMap[cell] << 8) | level];
    });
  });
  PrevLight = prevLight;
}

void ResetFloorState() {
  FloorState = {0, 0, 0, 0};
  PrevLight = 0;
}
