#include "effects/bump_painter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/vector_code.h"
#include "common/wrap32.h"
#include "display/frame_buffer.h"
#include "engine3d/sine_tables.h"

#if SHOW_SSE2
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t MapSize = 256;
constexpr int32_t MapMask = MapSize - 1;
constexpr int32_t MapBytes = MapSize * MapSize;
constexpr int32_t ShadedRows = ScreenHeight - 1;  // the last row has no row below
constexpr int32_t StripWidth = 64;
static_assert(ScreenWidth % StripWidth == 0 && StripWidth % 16 == 0 && ScreenWidth % 16 == 0);

void ClearRow(int32_t y) { std::memset(RowTable[y], 0, ScreenWidth); }

// Both targets are little-endian: of two 16-bit cells read as one 4-byte
// word the first is the low half, and of two bytes written as one 2-byte word
// the first is the low byte.
static_assert(std::endian::native == std::endian::little);

// bytes[i] = table[cells[i]] for `count` entries (an even number). The table
// reads cannot be vectorised; what limits them is the number of memory
// operations, so each pair of cells comes in one read and its pair of bytes
// goes out in one write.
void GatherBytes(const uint8_t* table, const uint16_t* cells, uint8_t* bytes, int32_t count) {
#pragma GCC unroll 16
  for (int32_t i = 0; i < count; i += 2) {
    uint32_t twoCells;
    std::memcpy(&twoCells, cells + i, sizeof twoCells);
    const uint16_t twoBytes = static_cast<uint16_t>(table[twoCells & 0xFFFF] | table[twoCells >> 16] << 8);
    std::memcpy(bytes + i, &twoBytes, sizeof twoBytes);
  }
}

// A strip row's cells come in chunks of 16 (one SSE2 register of bytes); a
// light's samples are read only in the chunks where some of its cells lie
// inside the map.
constexpr int32_t ChunkWidth = 16;
constexpr int32_t StripChunks = StripWidth / ChunkWidth;

// One bit per cell of a strip row, cell i at bit i: set where the cell lies
// inside the map.
using CellsInside = uint64_t;
static_assert(StripWidth <= 64);

// samples[i] = lightMap[cells[i]] in the chunks of a strip row that have a
// cell inside the map, 0 in the others, whose samples count for nothing.
void SampleStrip(const uint8_t* lightMap, const uint16_t* cells, CellsInside cellsInside, uint8_t* samples) {
  constexpr CellsInside chunkBits = (CellsInside{1} << ChunkWidth) - 1;
  for (int32_t c = 0; c < StripChunks; ++c) {
    const int32_t first = c * ChunkWidth;
    if ((cellsInside >> first & chunkBits) != 0) {
      GatherBytes(lightMap, cells + first, samples + first, ChunkWidth);
    } else {
      std::memset(samples + first, 0, ChunkWidth);
    }
  }
}

#if SHOW_SSE2
__m128i Load16Bytes(const uint8_t* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }

// Stores the cells row * 256 + column of 16 entries of a 256 by 256 table,
// from their rows and columns as bytes.
void Store16Cells(__m128i rows, __m128i columns, uint16_t* cells) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), _mm_unpacklo_epi8(columns, rows));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 8), _mm_unpackhi_epi8(columns, rows));
}
#else
// The cell row * 256 + column of a 256 by 256 table.
uint16_t CellAt(uint8_t row, uint8_t column) { return static_cast<uint16_t>(row << 8 | column); }
#endif

// The light-map cells of both spotlights for a strip of pixels of screen
// row k, from the strip's heights on: light 1 starts at map row `spotRow`
// and column `spotColumn` (for the strip's first pixel), light 2 as far
// from light 1 as `gapRow` and `gapColumn` say, and each pixel's slope
// pushes both by twice the height differences. The arithmetic is 16-bit (the
// pushed row and column stay within -1,000 ... 1,000), so a cell's row or
// column has a nonzero high byte exactly when it lies outside the map; its
// mask is then 0, else 0xFF (byte masks, like the samples they select from).
// A cell is row * 256 + column modulo 2^16: the right one inside the map,
// and some cell of the map outside it, whose sample the mask drops. So light
// 2's cell is light 1's plus the gap's. The height rows follow each other
// without gaps: at column 319 the right neighbour is the first pixel of the
// next row.
struct SpotsInside {
  CellsInside first, second;
};

// The offset from light 1's cell to light 2's, modulo 2^16.
uint16_t CellGap(int32_t gapRow, int32_t gapColumn) {
  return static_cast<uint16_t>((static_cast<uint16_t>(gapRow) << 8) + static_cast<uint16_t>(gapColumn));
}

#if SHOW_SSE2
// The cells row * 256 + column of 8 entries, modulo 2^16.
__m128i CellsOf(__m128i rows, __m128i columns) { return _mm_add_epi16(_mm_slli_epi16(rows, 8), columns); }

// Bytes of 0xFF where both 16-bit row and column lie within 0 ... 255, for
// 16 entries given as two halves of 8.
__m128i InsideMasks(__m128i rowsLow, __m128i columnsLow, __m128i rowsHigh, __m128i columnsHigh) {
  const __m128i highBytes = _mm_packus_epi16(_mm_srli_epi16(_mm_or_si128(rowsLow, columnsLow), 8),
                                             _mm_srli_epi16(_mm_or_si128(rowsHigh, columnsHigh), 8));
  return _mm_cmpeq_epi8(highBytes, _mm_setzero_si128());
}

void Store8Cells(__m128i cells, uint16_t* at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), cells); }
#endif

SpotsInside SpotPairCells(const uint8_t* heights, int32_t spotRow, int32_t spotColumn, int32_t gapRow,
                          int32_t gapColumn, uint16_t* cells1, uint8_t* inside1, uint16_t* cells2, uint8_t* inside2) {
#if SHOW_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i column = _mm_set1_epi16(static_cast<int16_t>(spotColumn));
  const __m128i rowGap = _mm_set1_epi16(static_cast<int16_t>(gapRow));
  const __m128i columnGap = _mm_set1_epi16(static_cast<int16_t>(gapColumn));
  const __m128i cellGap = _mm_set1_epi16(static_cast<int16_t>(CellGap(gapRow, gapColumn)));
  const __m128i sixteen = _mm_set1_epi16(16);
  __m128i rowsLow =
      _mm_add_epi16(_mm_set1_epi16(static_cast<int16_t>(spotRow)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
  __m128i rowsHigh = _mm_add_epi16(rowsLow, _mm_set1_epi16(8));
  SpotsInside cellsInside{0, 0};
  for (int32_t i = 0; i < StripWidth; i += 16) {
    const __m128i own = Load16Bytes(heights + i);
    const __m128i right = Load16Bytes(heights + i + 1);
    const __m128i below = Load16Bytes(heights + i + ScreenWidth);
    const __m128i ownLow = _mm_unpacklo_epi8(own, zero), ownHigh = _mm_unpackhi_epi8(own, zero);
    // Twice the height differences, as 16-bit pushes.
    const auto push = [](__m128i neighbour, __m128i ownHalf) {
      const __m128i difference = _mm_sub_epi16(neighbour, ownHalf);
      return _mm_add_epi16(difference, difference);
    };
    const __m128i w1Low = _mm_sub_epi16(rowsLow, push(_mm_unpacklo_epi8(right, zero), ownLow));
    const __m128i w1High = _mm_sub_epi16(rowsHigh, push(_mm_unpackhi_epi8(right, zero), ownHigh));
    const __m128i c1Low = _mm_sub_epi16(column, push(_mm_unpacklo_epi8(below, zero), ownLow));
    const __m128i c1High = _mm_sub_epi16(column, push(_mm_unpackhi_epi8(below, zero), ownHigh));
    const __m128i w2Low = _mm_add_epi16(w1Low, rowGap), w2High = _mm_add_epi16(w1High, rowGap);
    const __m128i c2Low = _mm_add_epi16(c1Low, columnGap), c2High = _mm_add_epi16(c1High, columnGap);
    const __m128i cells1Low = CellsOf(w1Low, c1Low), cells1High = CellsOf(w1High, c1High);
    Store8Cells(cells1Low, cells1 + i);
    Store8Cells(cells1High, cells1 + i + 8);
    Store8Cells(_mm_add_epi16(cells1Low, cellGap), cells2 + i);
    Store8Cells(_mm_add_epi16(cells1High, cellGap), cells2 + i + 8);
    const __m128i mask1 = InsideMasks(w1Low, c1Low, w1High, c1High);
    const __m128i mask2 = InsideMasks(w2Low, c2Low, w2High, c2High);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(inside1 + i), mask1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(inside2 + i), mask2);
    cellsInside.first |= CellsInside(_mm_movemask_epi8(mask1)) << i;
    cellsInside.second |= CellsInside(_mm_movemask_epi8(mask2)) << i;
    rowsLow = _mm_add_epi16(rowsLow, sixteen);
    rowsHigh = _mm_add_epi16(rowsHigh, sixteen);
  }
  return cellsInside;
#else
  uint16_t row = static_cast<uint16_t>(spotRow);
  const uint16_t column = static_cast<uint16_t>(spotColumn);
  const uint16_t cellGap = CellGap(gapRow, gapColumn);
  SpotsInside cellsInside{0, 0};
  for (int32_t i = 0; i < StripWidth; ++i, ++row) {
    const uint16_t pushRow = static_cast<uint16_t>(2 * (heights[i + 1] - heights[i]));
    const uint16_t pushColumn = static_cast<uint16_t>(2 * (heights[i + ScreenWidth] - heights[i]));
    const uint16_t w1 = static_cast<uint16_t>(row - pushRow);
    const uint16_t c1 = static_cast<uint16_t>(column - pushColumn);
    const uint16_t w2 = static_cast<uint16_t>(w1 + gapRow);
    const uint16_t c2 = static_cast<uint16_t>(c1 + gapColumn);
    cells1[i] = static_cast<uint16_t>((w1 << 8) + c1);
    cells2[i] = static_cast<uint16_t>(cells1[i] + cellGap);
    inside1[i] = ((w1 | c1) & 0xFF00) == 0 ? 0xFF : 0;
    inside2[i] = ((w2 | c2) & 0xFF00) == 0 ? 0xFF : 0;
    cellsInside.first |= CellsInside{inside1[i] != 0} << i;
    cellsInside.second |= CellsInside{inside2[i] != 0} << i;
  }
  return cellsInside;
#endif
}

// The shade table indices of `count` pixels (a multiple of 16), the light
// being the sum of both spotlights' samples, each kept only where its inside
// mask is set; the bytes' saturating add limits it to 255.
void SpotPairShadeIndices(const uint8_t* sample1, const uint8_t* inside1, const uint8_t* sample2,
                          const uint8_t* inside2, const uint8_t* colours, uint16_t* shadeIndex, int32_t count) {
#if SHOW_SSE2
  for (int32_t i = 0; i < count; i += 16) {
    const __m128i light = _mm_adds_epu8(_mm_and_si128(Load16Bytes(sample1 + i), Load16Bytes(inside1 + i)),
                                        _mm_and_si128(Load16Bytes(sample2 + i), Load16Bytes(inside2 + i)));
    Store16Cells(Load16Bytes(colours + i), light, shadeIndex + i);
  }
#else
  for (int32_t i = 0; i < count; ++i) {
    const int32_t light = (inside1[i] != 0 ? sample1[i] : 0) + (inside2[i] != 0 ? sample2[i] : 0);
    shadeIndex[i] = CellAt(colours[i], static_cast<uint8_t>(std::min(light, 255)));
  }
#endif
}

// Shades a back buffer row from its light-map and texture cells: the light
// level of a pixel is the mean, rounded down, of its light sample and the one
// before it, `before` on entry being the sample before the row's first pixel
// and on return the row's last. One pass with all three table reads: apart,
// with the samples and shade indices in arrays between them, the passes run
// slower here than the vector arithmetic between them saves.
void ShadeInterferenceRow(const uint8_t* shadeTable, const uint8_t* lightMap, const uint8_t* texture,
                          const uint16_t* lightCells, const uint16_t* colourCells, uint8_t& before, uint8_t* row) {
  uint32_t previous = before;
#pragma GCC unroll 16
  for (int32_t j = 0; j < ScreenWidth; ++j) {
    const uint32_t own = lightMap[lightCells[j]];
    row[j] = shadeTable[texture[colourCells[j]] << 8 | (previous + own) >> 1];
    previous = own;
  }
  before = static_cast<uint8_t>(previous);
}

// Where each pixel of a back buffer row of heights samples the light map and
// the texture: the light map at row `lightRow` and column `lightColumn` plus
// one per pixel, the texture at `colourRow` and `colourColumn` less one per
// pixel, both pushed by the slope. The maps wrap at 256, so all is bytes.
// At column 319 the right neighbour is the first pixel of the next row.
void InterferenceCells(const uint8_t* row, const uint8_t* rowBelow, uint8_t lightRow, uint8_t lightColumn,
                       uint8_t colourRow, uint8_t colourColumn, uint16_t* lightCells, uint16_t* colourCells) {
#if SHOW_SSE2
  const __m128i steps = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i sixteen = _mm_set1_epi8(16);
  const __m128i lightRows = _mm_set1_epi8(static_cast<char>(lightRow));
  const __m128i colourRows = _mm_set1_epi8(static_cast<char>(colourRow));
  __m128i lightColumns = _mm_add_epi8(_mm_set1_epi8(static_cast<char>(lightColumn)), steps);
  __m128i colourColumns = _mm_sub_epi8(_mm_set1_epi8(static_cast<char>(colourColumn)), steps);
  for (int32_t j = 0; j < ScreenWidth; j += 16) {
    const __m128i height = Load16Bytes(row + j);
    const __m128i dx = _mm_sub_epi8(Load16Bytes(row + j + 1), height);
    const __m128i dy = _mm_sub_epi8(Load16Bytes(rowBelow + j), height);
    Store16Cells(_mm_sub_epi8(lightRows, dy), _mm_sub_epi8(lightColumns, dx), lightCells + j);
    Store16Cells(_mm_add_epi8(colourRows, dy), _mm_add_epi8(colourColumns, dx), colourCells + j);
    lightColumns = _mm_add_epi8(lightColumns, sixteen);
    colourColumns = _mm_sub_epi8(colourColumns, sixteen);
  }
#else
  for (int32_t j = 0; j < ScreenWidth; ++j) {
    const int32_t dx = row[j + 1] - row[j];
    const int32_t dy = rowBelow[j] - row[j];
    lightCells[j] = CellAt(static_cast<uint8_t>(lightRow - dy), static_cast<uint8_t>(lightColumn + j - dx));
    colourCells[j] = CellAt(static_cast<uint8_t>(colourRow + dy), static_cast<uint8_t>(colourColumn - j + dx));
  }
#endif
}

#if SHOW_SSE2
// The interference height field is made in tiles of 16 screen columns by 8
// screen rows: 8 map bytes along each of 16 map rows, turned with SSE2
// unpacks into 8 screen rows of 16 bytes.
constexpr int32_t TileWidth = 16;
constexpr int32_t TileHeight = 8;
static_assert(ScreenWidth % TileWidth == 0 && ScreenHeight % TileHeight == 0);

// Whether the 8 bytes of a map row from `column` on run past the row's end.
bool RunWraps(int32_t column) { return column > MapSize - TileHeight; }

// The 8 bytes of a map row from `column` on, where they do not wrap.
__m128i LoadRunWithinRow(const uint8_t* mapRow, int32_t column) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mapRow + column));
}

// The 8 bytes of a map row from `column` on, wrapping at the row's end.
__m128i LoadMapRun(const uint8_t* mapRow, int32_t column) {
  if (!RunWraps(column)) return LoadRunWithinRow(mapRow, column);
  alignas(16) uint8_t run[16] = {};
  for (int32_t i = 0; i < TileHeight; ++i) run[i] = mapRow[(column + i) & MapMask];
  return _mm_load_si128(reinterpret_cast<const __m128i*>(run));
}

// Writes 16 screen columns of 8 bytes each (the low halves of `columns`) as
// 8 rows of 16 bytes into the back buffer, from row `top` and column `left`.
void StoreTransposedTile(const __m128i (&columns)[TileWidth], int32_t top, int32_t left) {
  // Each step interleaves wider lanes: afterwards a 16-bit lane r of pairs[i]
  // holds row r of columns 2i and 2i + 1, a 32-bit lane of quads 4 columns,
  // a 64-bit lane of octets 8 columns.
  __m128i pairs[8], quads[8], octets[8];
  for (int32_t i = 0; i < 8; ++i) pairs[i] = _mm_unpacklo_epi8(columns[2 * i], columns[2 * i + 1]);
  for (int32_t i = 0; i < 4; ++i) {
    quads[i] = _mm_unpacklo_epi16(pairs[2 * i], pairs[2 * i + 1]);      // rows 0 ... 3
    quads[i + 4] = _mm_unpackhi_epi16(pairs[2 * i], pairs[2 * i + 1]);  // rows 4 ... 7
  }
  for (int32_t half = 0; half < 8; half += 4) {
    for (int32_t i = 0; i < 4; i += 2) {
      octets[half + i] = _mm_unpacklo_epi32(quads[half + i], quads[half + i + 1]);
      octets[half + i + 1] = _mm_unpackhi_epi32(quads[half + i], quads[half + i + 1]);
    }
  }
  // octets[half + i + q], i = 0 for columns 0 ... 7 and 2 for 8 ... 15, holds
  // rows half + 2q and half + 2q + 1.
  for (int32_t half = 0; half < 8; half += 4) {
    for (int32_t q = 0; q < 2; ++q) {
      const __m128i left8 = octets[half + q], right8 = octets[half + 2 + q];
      const int32_t row = top + half + 2 * q;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(RowTable[row] + left), _mm_unpacklo_epi64(left8, right8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(RowTable[row + 1] + left), _mm_unpackhi_epi64(left8, right8));
    }
  }
}
#endif

}  // namespace

// Screen columns run along the maps' rows: the maps are read transposed.
void BumpPainter::InterferenceHeights(int32_t t, const uint8_t* mapA, const uint8_t* mapB) const {
  const int32_t aRowShift = t >> 2;
  const int32_t aColumnShift = Neg32(t) >> 4;
  const int32_t bRowShift = t >> 4;
  const int32_t bColumnShift = Neg32(t) >> 2;
#if SHOW_SSE2
  // A band of 16 screen columns at a time, top to bottom: its 32 map rows
  // stay in the first-level cache. Across the screen instead, every tile's
  // reads sit at one offset in map rows 256 bytes apart, which share a few
  // cache sets and push each other out before the next tile row reads on.
  for (int32_t j = 0; j < ScreenWidth; j += TileWidth) {
    const uint8_t* rowsOfA[TileWidth];
    const uint8_t* rowsOfB[TileWidth];
    for (int32_t i = 0; i < TileWidth; ++i) {
      rowsOfA[i] = mapA + (((j + i + aColumnShift) & MapMask) << 8);
      rowsOfB[i] = mapB + (((j + i + bColumnShift) & MapMask) << 8);
    }
    for (int32_t r = 0; r < ScreenHeight; r += TileHeight) {
      const int32_t aStart = (r + aRowShift) & MapMask;
      const int32_t bStart = (r + bRowShift) & MapMask;
      __m128i columns[TileWidth];
      if (RunWraps(aStart) || RunWraps(bStart)) {
        for (int32_t i = 0; i < TileWidth; ++i) {
          columns[i] = _mm_or_si128(LoadMapRun(rowsOfA[i], aStart), LoadMapRun(rowsOfB[i], bStart));
        }
      } else {
        // Most tile rows: no run wraps, and the reads need no test.
        for (int32_t i = 0; i < TileWidth; ++i) {
          columns[i] = _mm_or_si128(LoadRunWithinRow(rowsOfA[i], aStart), LoadRunWithinRow(rowsOfB[i], bStart));
        }
      }
      StoreTransposedTile(columns, r, j);
    }
  }
#else
  for (int32_t y = 0; y < ScreenHeight; ++y) {
    const int32_t aColumn = (y + aRowShift) & MapMask;
    const int32_t bColumn = (y + bRowShift) & MapMask;
    for (int32_t x = 0; x < ScreenWidth; ++x) {
      RowTable[y][x] =
          mapA[(((x + aColumnShift) & MapMask) << 8) + aColumn] | mapB[(((x + bColumnShift) & MapMask) << 8) + bColumn];
    }
  }
#endif
}

void BumpPainter::PrepareHeightMaps(const uint8_t* texture, uint8_t* mapA, uint8_t* mapB) const {
  for (int32_t i = 0; i < MapBytes; ++i) {
    mapA[i] = (texture[i] & 63) >> 2;
    mapB[i] = (texture[MapBytes - 1 - i] & 63) >> 2;
  }
}

void BumpPainter::InterferenceBump(int32_t t, const uint8_t* shadeTable, const uint8_t* mapA, const uint8_t* mapB,
                                   const uint8_t* texture, const uint8_t* lightMap) const {
  InterferenceHeights(t, mapA, mapB);

  const int32_t lightU = (Sine(t >> 2) >> 2) - 130;
  const int32_t lightV = (Cosine(Neg32(t) >> 4) >> 3) - 110;
  const int32_t colourU = (t >> 4) - 170;
  const int32_t colourV = (t >> 2) - 90;
  // The frame's first pixel has no light sample before it and takes 0; each
  // later row's first pixel takes the last sample of the row above.
  uint8_t before = 0;
  for (int32_t k = 0; k < ShadedRows; ++k) {
    uint8_t* const row = RowTable[k];
    const uint8_t* const rowBelow = RowTable[k + 1];
    // The whole row is read before any of it is shaded.
    uint16_t lightCells[ScreenWidth], colourCells[ScreenWidth];
    InterferenceCells(row, rowBelow, static_cast<uint8_t>(lightV + k), static_cast<uint8_t>(lightU),
                      static_cast<uint8_t>(colourV - k), static_cast<uint8_t>(colourU), lightCells, colourCells);
    ShadeInterferenceRow(shadeTable, lightMap, texture, lightCells, colourCells, before, row);
  }
  ClearRow(ScreenHeight - 1);
}

void BumpPainter::TwoLightBump(int32_t t, const uint8_t* shadeTable, const uint8_t* colourPicture,
                               const uint8_t* lightMap, const uint8_t* heightPicture) const {
  const int32_t column1 = (Cosine(Shl32(t, 1)) >> 5) + 50;
  const int32_t row1 = (Sine(Neg32(Shl32(t, 1))) >> 3) + 50;
  const int32_t column2 = (Sine(t) >> 5) - 50;
  const int32_t row2 = (Cosine(t) >> 3) - 50;
  // The light map is read transposed (screen columns along its rows), so the
  // frame is shaded in strips of columns that keep the map rows in cache.
  // Row 0 is cleared at the end whatever it shows, so shading starts at row 1.
  // Each strip row goes through vectorised passes (slopes and cells, the
  // light sum and shade index) around plain gathers from the tables.
  for (int32_t stripStart = 0; stripStart < ScreenWidth; stripStart += StripWidth) {
    for (int32_t k = 1; k < ShadedRows; ++k) {
      const uint8_t* const heights = heightPicture + k * ScreenWidth + stripStart;
      uint16_t cell1[StripWidth], cell2[StripWidth];
      uint8_t inside1[StripWidth], inside2[StripWidth];
      const SpotsInside inside = SpotPairCells(heights, row1 + stripStart, column1 + k, row2 - row1, column2 - column1,
                                               cell1, inside1, cell2, inside2);
      uint8_t sample1[StripWidth], sample2[StripWidth];
      SampleStrip(lightMap, cell1, inside.first, sample1);
      SampleStrip(lightMap, cell2, inside.second, sample2);

      const uint8_t* const colours = colourPicture + k * ScreenWidth + stripStart;
      uint16_t shadeIndex[StripWidth];
      SpotPairShadeIndices(sample1, inside1, sample2, inside2, colours, shadeIndex, StripWidth);
      GatherBytes(shadeTable, shadeIndex, RowTable[k] + stripStart, StripWidth);
    }
  }
  ClearRow(0);
  ClearRow(ScreenHeight - 1);
}
