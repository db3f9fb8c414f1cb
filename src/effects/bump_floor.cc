#include "effects/bump_floor.h"

#include <algorithm>
#include <cstring>

#include "common/vector_code.h"
#include "display/texture_slots.h"
#include "effects/ray_tables.h"

#if SHOW_SSE2
#include <emmintrin.h>
#endif

uint8_t PrevLight = 0;

namespace {

constexpr int32_t MapBytes = 256 * 256;
constexpr int32_t FloorPitch = 300;

// What a pixel needs of its floor cell, in one read: the cell's colour in
// the top byte, which is 0 below it, and in the low 16 bits where the bumps
// send the cell's light before the pattern slides: for cell (vi, ui) the
// light cell ((vi + slopeAcross) & 255, (ui + slopeDown) & 255), as
// row << 8 | column. Made with the slopes and the colour map.
uint32_t ColourAndBentLight[MapBytes];

// The light map with each row written twice over, so that a row slid by
// any amount is one run of 256 bytes. Made at preparation.
uint8_t LightRowsTwice[2 * MapBytes];

// The light map slid by the frame's time: entry (row, column) holds light
// cell ((row + t) & 255, (column + t) & 255). Rebuilt every frame.
uint8_t SlidLightMap[MapBytes];

// Neighbours are taken at 16-bit wrapped indices: the cell left of column 0
// is the last cell of the previous row, above row 0 lie rows 255 and 254.
uint8_t MapCell(const uint8_t* map, int32_t index) { return map[index & (MapBytes - 1)]; }

void FillColourAndBentLight(const uint8_t* colourMap, const int8_t* slopeDown, const int8_t* slopeAcross) {
  for (uint32_t n = 0; n < MapBytes; ++n) {
    const uint8_t row = static_cast<uint8_t>((n >> 8) + slopeAcross[n]);
    const uint8_t column = static_cast<uint8_t>(n + slopeDown[n]);
    ColourAndBentLight[n] = uint32_t{colourMap[n]} << 24 | row << 8 | column;
  }
}

void FillLightRowsTwice(const uint8_t* lightMap) {
  for (int32_t row = 0; row < 256; ++row) {
    std::memcpy(LightRowsTwice + row * 512, lightMap + row * 256, 256);
    std::memcpy(LightRowsTwice + row * 512 + 256, lightMap + row * 256, 256);
  }
}

// Sixteen bytes to a move: a fixed-size copy of each slid row, which the
// compiler turns into plain vector moves rather than a string instruction.
void SlideLightMap(int32_t t) {
  const uint32_t slide = static_cast<uint8_t>(t);
  for (uint32_t row = 0; row < 256; ++row) {
    const uint8_t* const source = LightRowsTwice + ((row + slide) & 255) * 512 + slide;
    uint8_t* const target = SlidLightMap + row * 256;
    for (int32_t k = 0; k < 256; k += 16) std::memcpy(target + k, source + k, 16);
  }
}

// The map cell (v >> 16 & 255) << 8 | (u >> 16 & 255) of every pixel of a
// row, in the walk's order: cells[k] belongs to screen column
// ScreenWidth - 1 - k.
#if SHOW_SSE2
// Eight steps at a time in SSE2 lanes: an arithmetic shift by 16 keeps each
// coordinate's upper half exact through the signed pack to 16 bits, whose
// low byte is the map index.
void WalkRowCells(const FloorRowStart& start, uint16_t* cells) {
  static_assert(ScreenWidth % 8 == 0);
  const __m128i step4u = _mm_set1_epi32(static_cast<int32_t>(start.du * 4));
  const __m128i step4v = _mm_set1_epi32(static_cast<int32_t>(start.dv * 4));
  auto firstFour = [](uint32_t origin, uint32_t step) {
    return _mm_set_epi32(static_cast<int32_t>(origin + 3 * step), static_cast<int32_t>(origin + 2 * step),
                         static_cast<int32_t>(origin + step), static_cast<int32_t>(origin));
  };
  __m128i u0 = firstFour(start.u, start.du);
  __m128i v0 = firstFour(start.v, start.dv);
  __m128i u1 = _mm_add_epi32(u0, step4u);
  __m128i v1 = _mm_add_epi32(v0, step4v);
  const __m128i step8u = _mm_add_epi32(step4u, step4u);
  const __m128i step8v = _mm_add_epi32(step4v, step4v);
  const __m128i lowBytes = _mm_set1_epi16(0xFF);
  for (int32_t k = 0; k < ScreenWidth; k += 8) {
    const __m128i column = _mm_packs_epi32(_mm_srai_epi32(u0, 16), _mm_srai_epi32(u1, 16));
    const __m128i row = _mm_packs_epi32(_mm_srai_epi32(v0, 16), _mm_srai_epi32(v1, 16));
    const __m128i cell = _mm_or_si128(_mm_slli_epi16(row, 8), _mm_and_si128(column, lowBytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + k), cell);
    u0 = _mm_add_epi32(u0, step8u);
    u1 = _mm_add_epi32(u1, step8u);
    v0 = _mm_add_epi32(v0, step8v);
    v1 = _mm_add_epi32(v1, step8v);
  }
}
#else
void WalkRowCells(const FloorRowStart& start, uint16_t* cells) {
  uint32_t u = start.u, v = start.v;
  for (int32_t k = 0; k < ScreenWidth; ++k, u += start.du, v += start.dv) {
    cells[k] = static_cast<uint16_t>((v >> 16 & 255) << 8 | (u >> 16 & 255));
  }
}
#endif

// Shades a row of the floor from the map cells of its pixels in the walk's
// order (right to left); returns the light of the row's last pixel. A pixel
// reads its cell's four bytes, its light and its shade: the reads are what
// a pixel costs. The row never overlaps the cells, which its byte stores
// would otherwise make the compiler read again.
uint8_t ShadeFloorRow(const uint16_t* __restrict cells, uint8_t* __restrict row, uint32_t prevLight) {
  const uint8_t* const shade = ShadeTable;
  // Eight pixels to a step, the steps at fixed offsets from one index.
  for (int32_t k = 0; k < ScreenWidth; k += 8) {
    uint8_t* const eightEnd = row + ScreenWidth - 1 - k;
    for (int32_t step = 0; step < 8; ++step) {
      const uint32_t cell = ColourAndBentLight[cells[k + step]];
      const uint32_t light = SlidLightMap[cell & 0xFFFF];
      const uint32_t level = (light + prevLight) >> 1;
      prevLight = light;
      // The colour from the top byte lands in the shade index's high byte.
      eightEnd[-step] = shade[(cell >> 16) | level];
    }
  }
  return static_cast<uint8_t>(prevLight);
}

}  // namespace

int8_t HeightSlope(uint8_t c, uint8_t near, uint8_t far) {
  const int32_t slope = (c - near) - ((far - near) >> 2);
  return static_cast<int8_t>(std::clamp(slope, -128, 127));
}

void PrepareBumpFloor(const uint8_t* colourMap, const uint8_t* lightMap, uint8_t* slopeDown, uint8_t* slopeAcross,
                      const uint8_t* heightMap, const uint8_t* shadeTable, const uint8_t* skyPicture) {
  for (int32_t n = 0; n < MapBytes; ++n) {
    const uint8_t c = heightMap[n];
    slopeAcross[n] = static_cast<uint8_t>(HeightSlope(c, MapCell(heightMap, n - 1), MapCell(heightMap, n - 2)));
    slopeDown[n] = static_cast<uint8_t>(HeightSlope(c, MapCell(heightMap, n - 256), MapCell(heightMap, n - 512)));
  }
  FillColourAndBentLight(colourMap, reinterpret_cast<const int8_t*>(slopeDown),
                         reinterpret_cast<const int8_t*>(slopeAcross));
  FillLightRowsTwice(lightMap);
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

  SlideLightMap(t);
  uint8_t prevLight = PrevLight;
  ForEachFloorRow(BumpFloorWalk, [&prevLight](int32_t y, int32_t rayAngle) {
    // The row's map cells first, in a vectorised pass, then its pixels.
    uint16_t cells[ScreenWidth];
    WalkRowCells(StartFloorRow(rayAngle, BumpFloorWalk), cells);
    prevLight = ShadeFloorRow(cells, RowTable[y], prevLight);
  });
  PrevLight = prevLight;
}

void ResetFloorState() {
  FloorState = {0, 0, 0, 0};
  PrevLight = 0;
}
