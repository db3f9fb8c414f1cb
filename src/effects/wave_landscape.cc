#include "effects/wave_landscape.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "common/vector_code.h"
#include "display/texture_slots.h"
#include "effects/ray_tables.h"

#if SHOW_SSE2
#include <emmintrin.h>
#endif

int32_t ColumnTop[ScreenWidth];

namespace {

constexpr int32_t SkyWidth = 512;
constexpr int32_t SkyBottomRow = 127;

const uint8_t* ColourMap = nullptr;

constexpr std::size_t MapCells = 256 * 256;

// The tables the column step reads, in one block so that one register
// reaches them all. Per map cell (vi << 8 | ui), made once per frame since
// the waves move with the phase: the cell's index into the shade table,
// colour << 8 | sum of both waves' shades (at most 224), and the sum of both
// waves' heights there (at most 252). Per screen column, the column's top
// row so far and the colour that row ends with, as ColumnEnd packs them, so
// that a rising point stores both at once: a farther point that rises above a
// column paints the column's top row again, so a rising point paints its
// column from the old top up to the row below its own and leaves its own row
// to the next rising point or to PaintColumnTops, one pixel fewer per rise.
struct ColumnStepTables {
  uint16_t cellShadeIndex[MapCells];
  uint8_t cellHeight[MapCells];
  uint32_t columnEnd[ScreenWidth];
};
ColumnStepTables Step;

// A column's top row (0 ... ClipWindow.bottom) in the low 16 bits and the
// colour of that row above them.
inline uint32_t ColumnEnd(int32_t top, uint8_t colour) {
  return static_cast<uint32_t>(top) | static_cast<uint32_t>(colour) << 16;
}
inline int32_t TopOfColumnEnd(uint32_t end) { return static_cast<int32_t>(end & 0xFFFF); }
inline uint8_t ColourOfColumnEnd(uint32_t end) { return static_cast<uint8_t>(end >> 16); }

// The shade table turned about its diagonal, made when the table is bound:
// entry fogLevel << 8 | lit is the shade table's lit << 8 | fogLevel, so a
// row's fog reads lie in one 256-byte row and need no shift of the lit colour.
uint8_t FogRows[256 * 256];

// A map row's shade-table indices: entry ui is colourRow[ui] << 8 |
// (shade[ui] + rowShade) & 255.
#if SHOW_SSE2
// Sixteen cells a step: interleaving the levels' bytes with the colours'
// puts each level in its entry's low byte and the colour in the high byte.
void ShadeIndicesOfRow(const uint8_t* shade, uint8_t rowShade, const uint8_t* colourRow, uint16_t* shadeIndexRow) {
  const __m128i rowLevel = _mm_set1_epi8(static_cast<char>(rowShade));
  for (std::size_t ui = 0; ui < 256; ui += 16) {
    const __m128i level = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(shade + ui)), rowLevel);
    const __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colourRow + ui));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shadeIndexRow + ui), _mm_unpacklo_epi8(level, colour));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shadeIndexRow + ui + 8), _mm_unpackhi_epi8(level, colour));
  }
}
#else
void ShadeIndicesOfRow(const uint8_t* shade, uint8_t rowShade, const uint8_t* colourRow, uint16_t* shadeIndexRow) {
  for (std::size_t ui = 0; ui < 256; ++ui) {
    const auto level = static_cast<uint8_t>(shade[ui] + rowShade);
    shadeIndexRow[ui] = static_cast<uint16_t>(colourRow[ui] << 8 | level);
  }
}
#endif

// Both tables for phase: the wave at map coordinate k is the table entry at
// (phase + k) & 255. The loop over a row's heights vectorises.
void ShapeCells(uint32_t phase) {
  uint8_t height[WaveEntries], shade[WaveEntries];
  for (uint32_t k = 0; k < WaveEntries; ++k) {
    const uint32_t turned = (phase + k) & 255;
    height[k] = static_cast<uint8_t>(WaveHeightTable[turned]);
    shade[k] = static_cast<uint8_t>(WaveShadeTable[turned]);
  }
  for (std::size_t vi = 0; vi < 256; ++vi) {
    const std::size_t row = vi << 8;
    uint8_t* const heightRow = Step.cellHeight + row;
    for (std::size_t ui = 0; ui < 256; ++ui) {
      heightRow[ui] = static_cast<uint8_t>(height[ui] + height[vi]);
    }
    ShadeIndicesOfRow(shade, shade[vi], ColourMap + row, Step.cellShadeIndex + row);
  }
}

// Map cells (vi << 8 | ui) of a row by screen column. The walk reaches
// column x after right - x steps from the right edge, so the cells run from
// column 0 with the opposite step. Only bits 8 ... 15 of u and v pick a cell,
// and the low 16 bits of a sum or a product depend only on the low 16 bits
// of its terms, so the walk runs in 16-bit lanes, which the compiler
// vectorises eight columns at a time. The start at column 0 is made as a row
// start of its own: GCC 12 does not vectorise the walk when the start and
// the negated step are written into the lanes' first values directly.
void MapCellsOfRow(int32_t rayAngle, uint16_t* cells) {
  const FloorRowStart start = StartFloorRow(rayAngle, LandscapeWalk);
  const auto right = static_cast<uint32_t>(ClipWindow.right);
  const FloorRowStart fromLeft = {start.u + right * start.du, start.v + right * start.dv, 0u - start.du, 0u - start.dv};
  auto u = static_cast<uint16_t>(fromLeft.u);
  auto v = static_cast<uint16_t>(fromLeft.v);
  const auto du = static_cast<uint16_t>(fromLeft.du);
  const auto dv = static_cast<uint16_t>(fromLeft.dv);
  for (int32_t x = 0; x <= ClipWindow.right; ++x) {
    cells[x] = static_cast<uint16_t>((v & 0xFF00) | (u >> 8));
    u = static_cast<uint16_t>(u + du);
    v = static_cast<uint16_t>(v + dv);
  }
}

// Paints `rows` pixels of colour, from `pixel` upward. Most runs are one or
// two rows, whose lengths alternate without a pattern that a loop's exit
// branch could learn; the row above a run belongs to the rising point and
// will be painted again, so two rows are always painted at once.
inline void PaintRun(uint8_t* pixel, int32_t rows, uint8_t colour) {
  pixel[0] = colour;
  pixel[-ScreenWidth] = colour;
  for (int32_t row = 2; row < rows; ++row) pixel[-row * ScreenWidth] = colour;
}

// The fog read of a row: with a fog level of at most 255 the index stays
// inside the shade table, so only rows with higher levels pay for the clamp
// of FogShadeIndex; the others read the row's fog column of the table, kept
// as a row of FogRows.
template <bool FogAtMost255>
inline uint8_t FoggedColour(const uint8_t* shade, uint32_t lit, int32_t fogLevel) {
  if constexpr (FogAtMost255) {
    const uint8_t* const fogRow = FogRows + (fogLevel << 8);
    return fogRow[lit];
  } else {
    return shade[FogShadeIndex(lit, fogLevel)];
  }
}

// Casts the ray of screen row y over its columns, from the right edge to
// column 0, given the row's map cells by column: a surface point that rises
// above its column's top paints the column up to it.
template <bool FogAtMost255>
void CastLandscapeRow(int32_t y, int32_t rayAngle, const uint16_t* cells) {
  const uint8_t* const heightScale = HeightScaleTable + rayAngle * 256;
  const int32_t fogLevel = FogTable[rayAngle];
  const uint8_t* const shade = ShadeTable;
  for (std::ptrdiff_t x = ClipWindow.right; x >= 0; --x) {
    const uint16_t cell = cells[x];
    const int32_t top = y + heightScale[Step.cellHeight[cell]];
    const int32_t oldTop = TopOfColumnEnd(Step.columnEnd[x]);
    if (top >= oldTop) continue;
    const uint32_t lit = shade[Step.cellShadeIndex[cell]];
    const uint8_t final = FoggedColour<FogAtMost255>(shade, lit, fogLevel);
    PaintRun(RowTable[oldTop] + x, oldTop - top, final);
    Step.columnEnd[x] = ColumnEnd(top, final);
  }
}

// Ends the frame's columns: each column that rose gets its top row, and
// ColumnTop the column's top.
void PaintColumnTops() {
  for (int32_t x = 0; x < ClipWindow.width; ++x) {
    const uint32_t end = Step.columnEnd[x];
    ColumnTop[x] = TopOfColumnEnd(end);
    if (ColumnTop[x] < ClipWindow.bottom) RowTable[ColumnTop[x]][x] = ColourOfColumnEnd(end);
  }
}

// destination[i] = last[-i] for i < count, eight bytes at a time: a byte
// swap of eight bytes read as one word reverses them.
void CopyBackward(uint8_t* destination, const uint8_t* last, int32_t count) {
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, last - i - 7, sizeof eight);
    eight = __builtin_bswap64(eight);
    std::memcpy(destination + i, &eight, sizeof eight);
  }
  for (; i < count; ++i) destination[i] = last[-i];
}

}  // namespace

LandscapeView LandscapeViewAt(int32_t t) {
  return {120 + ((80 * Cosine(t)) >> 10), (t >> 2) & 1023, static_cast<uint32_t>(t) & 255};
}

// Screen column x shows sky column (heading + right - x) & 511: each row is
// the sky row read backward from the column at x = 0 down to sky column 0,
// then backward from sky column 511.
void PaintLandscapeSky(int32_t horizonRow) {
  const int32_t width = ClipWindow.right + 1;
  const int32_t firstColumn = (FloorState.heading + ClipWindow.right) & (SkyWidth - 1);
  const int32_t beforeWrap = std::min(width, firstColumn + 1);
  for (int32_t r = horizonRow; r >= 0; --r) {
    const uint8_t* skyRow = PlaneSkyPicture + (SkyBottomRow - (horizonRow - r)) * SkyWidth;
    uint8_t* row = RowTable[r];
    CopyBackward(row, skyRow + firstColumn, beforeWrap);
    CopyBackward(row + beforeWrap, skyRow + SkyWidth - 1, width - beforeWrap);
  }
}

void PrepareWaveLandscape(const uint8_t* colourMap, const uint8_t* shadeTable, const uint8_t* skyPicture) {
  ColourMap = colourMap;
  ShadeTable = shadeTable;
  for (std::size_t fogLevel = 0; fogLevel < 256; ++fogLevel) {
    for (std::size_t lit = 0; lit < 256; ++lit) {
      FogRows[fogLevel << 8 | lit] = shadeTable[lit << 8 | fogLevel];
    }
  }
  PlaneSkyPicture = skyPicture;
}

void DrawWaveLandscape(int32_t t) {
  const LandscapeView view = LandscapeViewAt(t);
  FloorState.pitch = view.pitch;
  FloorState.heading = view.heading;
  // The plane turns but does not travel: only the offsets' low bytes move.
  FloorState.floorOffsetV = (FloorState.floorOffsetV - (FloorState.heading & 255)) & 255;
  FloorState.floorOffsetU = (FloorState.floorOffsetU - (Cosine(t) & 255)) & 255;

  for (int32_t x = 0; x < ClipWindow.width; ++x) Step.columnEnd[x] = ColumnEnd(ClipWindow.bottom, 0);
  PaintAboveHorizon(FindHorizonRow(FloorState.pitch), PaintLandscapeSky);

  ShapeCells(view.phase);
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
