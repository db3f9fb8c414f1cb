#include "effects/wave_landscape.h"

#include "display/texture_slots.h"
#include "effects/ray_tables.h"

int32_t ColumnTop[ScreenWidth];

namespace {

constexpr int32_t SkyWidth = 512;
constexpr int32_t SkyBottomRow = 127;

const uint8_t* ColourMap = nullptr;

// The wave tables turned by the frame's phase, so that the column step indexes
// them by map cell: entry k holds the wave at (phase + k) & 255.
int32_t PhasedWaveHeight[WaveEntries];
int32_t PhasedWaveShade[WaveEntries];

void TurnWaves(uint32_t phase) {
  for (uint32_t k = 0; k < WaveEntries; ++k) {
    PhasedWaveHeight[k] = WaveHeightTable[(phase + k) & 255];
    PhasedWaveShade[k] = WaveShadeTable[(phase + k) & 255];
  }
}

}  // namespace

LandscapeView LandscapeViewAt(int32_t t) {
  return {120 + ((80 * Cosine(t)) >> 10), (t >> 2) & 1023, static_cast<uint32_t>(t) & 255};
}

void PaintLandscapeSky(int32_t horizonRow) {
  const int32_t right = ClipWindow.right;
  for (int32_t r = horizonRow; r >= 0; --r) {
    const uint8_t* skyRow = PlaneSkyPicture + (SkyBottomRow - (horizonRow - r)) * SkyWidth;
    uint8_t* row = RowTable[r];
    for (int32_t x = 0; x <= right; ++x) {
      row[x] = skyRow[(FloorState.heading + right - x) & (SkyWidth - 1)];
    }
  }
}

void PrepareWaveLandscape(const uint8_t* colourMap, const uint8_t* shadeTable,
                          const uint8_t* skyPicture) {
  ColourMap = colourMap;
  ShadeTable = shadeTable;
  PlaneSkyPicture = skyPicture;
}

void DrawWaveLandscape(int32_t t) {
  const LandscapeView view = LandscapeViewAt(t);
  FloorState.pitch = view.pitch;
  FloorState.heading = view.heading;
  // The plane turns but does not travel: only the offsets' low bytes move.
  FloorState.floorOffsetV = (FloorState.floorOffsetV - (FloorState.heading & 255)) & 255;
  FloorState.floorOffsetU = (FloorState.floorOffsetU - (Cosine(t) & 255)) & 255;

  for (int32_t x = 0; x < ClipWindow.width; ++x) ColumnTop[x] = ClipWindow.bottom;
  PaintAboveHorizon(FindHorizonRow(FloorState.pitch), PaintLandscapeSky);

  TurnWaves(view.phase);
  const uint8_t* colourMap = ColourMap;
  const uint8_t* shade = ShadeTable;
  ForEachFloorRow(LandscapeWalk, [&](int32_t y, int32_t rayAngle) {
    const uint8_t* heightScale = HeightScaleTable + rayAngle * 256;
    const int32_t fogLevel = FogTable[rayAngle];
    WalkFloorRow(rayAngle, LandscapeWalk, [&](int32_t x, uint32_t u, uint32_t v) {
      const uint32_t ui = (u >> 8) & 255;
      const uint32_t vi = (v >> 8) & 255;
      const int32_t top = y + heightScale[PhasedWaveHeight[ui] + PhasedWaveHeight[vi]];
      if (top >= ColumnTop[x]) return;
      const int32_t level = PhasedWaveShade[ui] + PhasedWaveShade[vi];
      const uint32_t lit = shade[(colourMap[(vi << 8) | ui] << 8) + level];
      const uint8_t final = shade[FogShadeIndex(lit, fogLevel)];
      uint8_t* pixel = RowTable[ColumnTop[x]] + x;
      for (int32_t row = ColumnTop[x]; row >= top; --row, pixel -= ScreenWidth) *pixel = final;
      ColumnTop[x] = top;
    });
  });
}
