#include "effects/ray_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int32_t RowAngleTable[ScreenHeight];
int32_t RayDistanceTable[RayAngleEntries];
int32_t FogTable[FogEntries];
uint8_t* HeightScaleTable = nullptr;
int32_t WaveShadeTable[WaveEntries];
int32_t WaveHeightTable[WaveEntries];

FloorView FloorState = {0, 0, 0, 0};
const uint8_t* PlaneSkyPicture = nullptr;

namespace {

// The show's tables are built with these short constants, not the full pi.
constexpr double TablePi = 3.1415926535;
constexpr double TableTwoPi = 6.283185307;

// Distance along the plane for ray angle j, j in units of pi/1024 below the
// horizontal (512 looks straight down).
double PlaneDistance(int32_t j) {
  const double phi = (512 - j) * TableTwoPi / 2048.0;
  double distance;
  if (std::cos(phi) < 0.0001) {
    distance = 230000.0;
  } else {
    distance = 256.0 * std::sin(phi) * (256.0 * std::cos(phi) + 512.0) / std::cos(phi);
  }
  // From j = 512 on the sine is 0 or negative and the distance becomes 1, which the shift in
  // StartFloorRow turns into 0: such a row repeats one map point.
  return distance <= 0.0 ? 1.0 : distance;
}

// 320 * x on the 32-bit pattern, formed as (x << 8) + (x << 6).
int32_t Times320(int32_t x) { return Add32(Shl32(x, 8), Shl32(x, 6)); }

}  // namespace

void BuildRayTables(uint8_t* heightScaleTable) {
  for (int32_t k = 0; k < ScreenHeight; ++k) {
    RowAngleTable[k] = static_cast<int32_t>(std::atan((k - 100) / 256.0) * 1024.0 / TablePi);
  }
  for (int32_t j = 0; j < RayAngleEntries; ++j) {
    RayDistanceTable[j] = static_cast<int32_t>(PlaneDistance(j));
  }
  HeightScaleTable = heightScaleTable;
  for (int32_t j = 0; j < FogEntries; ++j) {
    const double distance = PlaneDistance(j);
    FogTable[j] = static_cast<int32_t>(33488896.0 / distance);
    for (int32_t k = 0; k < 256; ++k) {
      // At j = 511 the distance is about 603, so k = 3 gives 325, stored as 255 because a byte
      // holds no more.
      const double drop = std::trunc(65536.0 * k / distance);
      heightScaleTable[j * 256 + k] = static_cast<uint8_t>(std::min(255.0, drop));
    }
  }
  for (int32_t k = 0; k < WaveEntries; ++k) {
    const double angle = k * TableTwoPi / 256.0;
    // Shades span 16 ... 112 and heights 0 ... 126, so the sum of two still fits a byte.
    WaveShadeTable[k] = static_cast<int32_t>(48.0 * std::cos(angle) + 64.0);
    WaveHeightTable[k] = static_cast<int32_t>(63.0 * std::sin(angle) + 63.0);
  }
}

int32_t FindHorizonRow(int32_t pitch) {
  // Angles never decrease down the screen, so the first one at or below 0 ends the search: pitch
  // 40 stops at row 68, whose entry is -40.
  int32_t row = ClipWindow.bottom;
  while (row >= 0 && Add32(pitch, RowAngleTable[row]) > 0) --row;
  return row;
}

FloorRowStart StartFloorRow(int32_t rayAngle, const FloorWalk& walk) {
  const int32_t d = RayDistanceTable[rayAngle] >> walk.distanceShift;
  const int32_t dS = Mul32(d, Sine(FloorState.heading));
  const int32_t dC = Mul32(d, Cosine(FloorState.heading));
  const int32_t u = Sub32(Sub32(FloorState.floorOffsetU, Times320(dS)), Times320(dC));
  const int32_t v = Sub32(Add32(FloorState.floorOffsetV, Times320(dS)), Times320(dC));
  const int fs = walk.fractionShift;
  return {static_cast<uint32_t>(u >> fs), static_cast<uint32_t>(v >> fs), static_cast<uint32_t>(dS >> fs),
          static_cast<uint32_t>(dC >> fs)};
}

// Sixteen bytes to a store: fixed-size clears, which the compiler makes
// plain vector stores rather than a string instruction per row.
void ClearUpperRows() {
  static_assert(ScreenWidth % 16 == 0);
  for (int32_t y = 0; y < 128; ++y) {
    uint8_t* const row = RowTable[y];
    for (int32_t x = 0; x < ScreenWidth; x += 16) std::memset(row + x, 0, 16);
  }
}
