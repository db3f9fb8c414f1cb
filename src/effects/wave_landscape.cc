#include "effects/wave_landscape.h"

#include <cstddef>

#include "display/texture_slots.h"
#include "effects/ray_tables.h"

int32_t ColumnTop[ScreenWidth];

namespace {

constexpr int32_t SkyWidth = 512;
constexpr int32_t SkyBottomRow = 127;

const uint8_t* ColourMap = nullptr;

// The wave tables turned by the frame's phase, so that the column step indexes
// them by map cell: entry k holds the wave height at (phase + k) & 255 in its
// low byte and the wave shade there above it. Heights sum to at most 252, so
// one addition of two entries sums both waves' heights and shades.
uint32_t PhasedWaves[WaveEntries];
constexpr int ShadeShift = 8;

void TurnWaves(uint32_t phase) {
  for (uint32_t k = 0; k < WaveEntries; ++k) {
    const uint32_t turned = (phase + k) & 255;
    PhasedWaves[k] = static_cast<uint32_t>(WaveHeightTable[turned]) |
                     static_cast<uint32_t>(WaveShadeTable[turned]) << ShadeShift;
  }
}

// Map cells (vi << 8 | ui) of a row in the order of the row walk: entry k
// belongs to column right - k. Only bits 8 ... 15 of u and v pick a cell,
// and the low 16 bits of a sum depend only on the low 16 bits of its terms,
// so the walk runs in 16-bit lanes, which the compiler vectorises eight
// columns at a time.
void MapCellsOfRow(int32_t rayAngle, uint16_t* cells) {
  const FloorRowStart start = StartFloorRow(rayAngle, LandscapeWalk);
  auto u = static_cast<uint16_t>(start.u);
  auto v = static_cast<uint16_t>(start.v);
  const auto du = static_cast<uint16_t>(start.du);
  const auto dv = static_cast<uint16_t>(start.dv);
  for (int32_t k = 0; k <= ClipWindow.right; ++k) {
    cells[k] = static_cast<uint16_t>((v & 0xFF00) | (u >> 8));
    u = static_cast<uint16_t>(u + du);
    v = static_cast<uint16_t>(v + dv);
  }
}

// The colour that each column's top row ColumnTop[x] ends with. A farther
// point that rises above a column paints the column's top row again, so a
// rising point paints its column from the old top up to the row below its
// own and leaves its own row to the next rising point or to PaintColumnTops:
// one pixel fewer per rise.
uint8_t TopColour[ScreenWidth];

// Paints `rows` pixels of colour, from `pixel` upward. Most runs are one or
// two rows, whose lengths alternate without a pattern that a loop's exit
// branch could learn; the row above a run belongs to the rising point and
// will be painted again, so two rows are always painted at once.
inline void PaintRun(uint8_t* pixel, int32_t rows, uint8_t colour) {
  pixel[0] = colour;
  pixel[-ScreenWidth] = colour;
  for (int32_t row = 2; row < rows; ++row) pixel[-row * ScreenWidth] = colour;
}

// Index of the fog read in a row: with a fog level of at most 255 the index
// stays inside the shade table, so only rows with higher levels pay for the
// clamp of FogShadeIndex.
template <bool FogAtMost255>
inline uint32_t RowFogShadeIndex(uint32_t lit, int32_t fogLevel) {
  if constexpr (FogAtMost255) {
    return (lit << 8) + static_cast<uint32_t>(fogLevel);
  } else {
    return FogShadeIndex(lit, fogLevel);
  }
}

// Casts the ray of screen row y over its columns, from the right edge to
// column 0, given the map cells in walk order: a surface point that rises
// above its column's top paints the column up to it.
template <bool FogAtMost255>
void CastLandscapeRow(int32_t y, int32_t rayAngle, const uint16_t* walkCells) {
  const uint8_t* const heightScale = HeightScaleTable + rayAngle * 256;
  const int32_t fogLevel = FogTable[rayAngle];
  const uint8_t* const colourMap = ColourMap;
  const uint8_t* const shade = ShadeTable;
  int32_t* const columnTop = ColumnTop;
  const int32_t right = ClipWindow.right;
  for (int32_t x = right; x >= 0; --x) {
    // Widened to the index width at once, so that vi = cell >> 8 needs no mask.
    const std::size_t cell = walkCells[right - x];
    const uint32_t waves = PhasedWaves[cell & 255] + PhasedWaves[cell >> 8];
    const int32_t top = y + heightScale[waves & 255];
    const int32_t oldTop = columnTop[x];
    if (top >= oldTop) continue;
    const uint32_t lit = shade[(colourMap[cell] << 8) + (waves >> ShadeShift)];
    const uint8_t final = shade[RowFogShadeIndex<FogAtMost255>(lit, fogLevel)];
    PaintRun(RowTable[oldTop] + x, oldTop - top, final);
    TopColour[x] = final;
    columnTop[x] = top;
  }
}

// Ends the frame's columns: each column that rose gets its top row.
void PaintColumnTops() {
  for (int32_t x = 0; x < ClipWindow.width; ++x) {
    if (ColumnTop[x] < ClipWindow.bottom) RowTable[ColumnTop[x]][x] = TopColour[x];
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
  ForEachFloorRow(LandscapeWalk, [](int32_t y, int32_t rayAngle) {
    uint16_t cells[ScreenWidth];
    MapCellsOfRow(rayAngle, cells);
    if (FogTable[rayAngle] <= 255) {
      CastLandscapeRow<true>(y, rayAngle, cells);
    } else {
      CastLandscapeRow<false>(y, rayAngle, cells);
    }
  });
  PaintColumnTops();
}
