#include "effects/band_effects.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/byte_vectors.h"
#include "common/wrap32.h"
#include "display/frame_buffer.h"
#include "engine3d/sine_tables.h"

namespace {

constexpr int32_t TextureColumns = 256;
constexpr int32_t TextureRowMask = 511;

// Where one screen row of the band lies and which texture row it shows.
struct BandRow {
  int32_t width;
  int32_t textureRow;
  int32_t firstColumn;
  int32_t step;  // 8.8 texture columns per pixel
};

BandRow BandRowGeometry(int32_t t, int32_t y, int32_t sidewaysOffset) {
  const int32_t timeAndRow = Add32(t, y);
  BandRow row;
  row.width = 192 + ((Sine(timeAndRow) + Cosine(Sub32(128, timeAndRow))) >> 5);
  const int32_t wave = ByteSineTable[Add32(y, Neg32(t) >> 1) & (ByteSineEntries - 1)];
  row.textureRow = Sub32(wave, t) & TextureRowMask;
  row.firstColumn = 32 + ((TextureColumns - row.width) >> 1) + sidewaysOffset;
  row.step = 65536 / row.width;
  return row;
}

// The glass band's sideways swing of row y, -64 ... 64.
int32_t GlassOffset(int32_t t, int32_t y) { return (Sine(Shl32(Add32(t, y), 2)) + Cosine(Shl32(Sub32(y, t), 1))) >> 5; }

constexpr int32_t MaxBandWidth = 256;  // a row is 132 ... 251 pixels wide
constexpr int32_t Block = 16;          // pixels of a row handled as one vector

using Bytes = Bytes16;
static_assert(sizeof(Bytes) == Block);

// A pixel's cell: its texture value in the low byte, its colour in the high one.
using Cells = uint16_t __attribute__((vector_size(2 * Block)));

// pixels[i] = colour of cells[i] for the 16 pixels whose texture value is
// nonzero; transparent pixels keep what the buffer holds.
void WriteOpaqueBlock(uint8_t* pixels, const uint16_t* cells) {
  Cells block;  // 32 bytes: returned by value it would need AVX's registers
  std::memcpy(&block, cells, sizeof block);
  const Bytes keep = reinterpret_cast<Bytes>(__builtin_convertvector(block, Bytes) == 0);
  const Bytes colours = __builtin_convertvector(block >> 8, Bytes);
  StoreVector(pixels, (LoadVector<Bytes>(pixels) & keep) | (colours & ~keep));
}

// The same for count >= 16 pixels, a block at a time; the last block
// overlaps the one before, whose pixels it writes again as they are.
void WriteOpaquePixels(uint8_t* pixels, const uint16_t* cells, int32_t count) {
  int32_t i = 0;
  for (; i + Block <= count; i += Block) WriteOpaqueBlock(pixels + i, cells + i);
  if (i < count) WriteOpaqueBlock(pixels + (count - Block), cells + (count - Block));
}

// mixIndices[r] = seen[r] << 8 | shades[r] for every relief value r: the
// two bytes of each 16-bit entry interleaved in the machine's byte order.
void FindMixIndices(uint16_t* mixIndices, const uint8_t* seen, const uint8_t* shades) {
  constexpr bool lowByteFirst = std::endian::native == std::endian::little;
  uint8_t* const entryBytes = reinterpret_cast<uint8_t*>(mixIndices);
  for (int32_t relief = 0; relief < TextureColumns; relief += Block) {
    const Bytes first = LoadVector<Bytes>((lowByteFirst ? shades : seen) + relief);
    const Bytes second = LoadVector<Bytes>((lowByteFirst ? seen : shades) + relief);
    StoreInterleaved(entryBytes + 2 * relief, first, second);
  }
}

// Draws pixels firstPixel ... endPixel - 1 of one band row from `pixel` on:
// pixel k shows texture column (k * step >> 8) & 255; cells of texture value
// 0 are left alone, the others get colourOf(texture, relief). The whole row
// is read before any of it is written. A row draws at least 102 pixels (132
// wide, at most 30 of them before the buffer). Kept out of line, so that its
// loops have the registers to themselves.
template <typename CellColour>
[[gnu::noinline]] void DrawBandRow(uint8_t* pixel, uint32_t firstPixel, uint32_t endPixel, uint32_t step,
                                   const uint8_t* __restrict texture, const uint8_t* __restrict relief,
                                   CellColour colourOf) {
  // One 16-bit store per pixel costs less than a byte store to each of two arrays.
  alignas(16) uint16_t cells[MaxBandWidth];
  const int32_t count = static_cast<int32_t>(endPixel - firstPixel);
  // A 64-bit accumulator and column index the texture rows without a widening move per pixel.
  size_t accumulator = size_t{firstPixel} * step;
#pragma GCC unroll 8
  for (int32_t i = 0; i < count; ++i, accumulator += step) {
    const size_t column = (accumulator >> 8) & (TextureColumns - 1);
    const uint32_t textureValue = texture[column];
    cells[i] = static_cast<uint16_t>(textureValue | colourOf(textureValue, relief[column]) << 8);
  }
  WriteOpaquePixels(pixel, cells, count);
}

// Draws the 200 rows of a band. offsetOf(y) swings row y sideways;
// colourerOf(y, offset) gives the row's shaded colour of an opaque cell from
// its texture and relief values. A row that starts left of column 0 or ends
// right of column 319 spills into the neighbouring row, as in the contiguous
// buffer, but nothing is written outside the buffer.
template <typename SidewaysOffset, typename RowColourer>
void DrawBandRows(const BandContext& context, int32_t t, SidewaysOffset offsetOf, RowColourer colourerOf) {
  const uint8_t* const bufferStart = RowTable[0];
  const uint8_t* const bufferEnd = RowTable[ScreenHeight - 1] + ScreenWidth;
  for (int32_t y = 0; y < ScreenHeight; ++y) {
    const int32_t offset = offsetOf(y);
    const BandRow row = BandRowGeometry(t, y, offset);
    uint8_t* const rowStart = RowTable[y];
    const int32_t lowestColumn = static_cast<int32_t>(bufferStart - rowStart);
    const int32_t columnsLeft = static_cast<int32_t>(bufferEnd - rowStart);
    const int32_t firstPixel = std::max(0, lowestColumn - row.firstColumn);
    const int32_t endPixel = std::min(row.width, columnsLeft - row.firstColumn);
    if (firstPixel >= endPixel) continue;

    const int32_t textureStart = row.textureRow * TextureColumns;
    DrawBandRow(rowStart + (row.firstColumn + firstPixel), firstPixel, endPixel, row.step,
                context.bandTexture + textureStart, context.bandRelief + textureStart, colourerOf(y, offset));
  }
}

}  // namespace

void DrawTexturedBand(const BandContext& context, int32_t t) {
  DrawBandRows(
      context, t, [](int32_t) { return 0; },
      [&context](int32_t y, int32_t) {
        const uint8_t* const colours = context.bandSource + y * TextureColumns;
        const uint8_t* const shades = context.rowShades + y * TextureColumns;
        return [colours, shades, mix = context.mixTable](uint32_t textureValue, uint32_t reliefValue) {
          // An unsigned index, which needs no sign extension.
          return mix[uint32_t{colours[textureValue]} << 8 | shades[reliefValue]];
        };
      });
}

void DrawGlassBand(const BandContext& context, int32_t t) {
  // The relief looks up to 100 columns past a row's end; past the picture's
  // last byte the backdrop reads as colour 0. A row whose 256 seen columns
  // run past it reads them from a copy that holds those zeros.
  uint8_t lastColumns[TextureColumns];
  // A glass cell's colour depends on its relief alone: each row first finds
  // the mix table entry of every relief value, seen colour << 8 | shade.
  uint16_t mixIndices[TextureColumns];
  DrawBandRows(
      context, t, [t](int32_t y) { return GlassOffset(t, y); },
      [&context, &lastColumns, &mixIndices](int32_t y, int32_t offset) {
        const int32_t seenStart = y * ScreenWidth + offset + 100;
        const uint8_t* seen = context.bandSource + seenStart;
        const int32_t inPicture = FrameBytes - seenStart;
        if (inPicture < TextureColumns) {
          std::fill(std::copy_n(seen, inPicture, lastColumns), lastColumns + TextureColumns, uint8_t{0});
          seen = lastColumns;
        }
        const uint8_t* const shades = context.rowShades + y * TextureColumns;
        FindMixIndices(mixIndices, seen, shades);
        return [mix = context.mixTable, &mixIndices](uint32_t, uint32_t reliefValue) {
          return mix[mixIndices[reliefValue]];
        };
      });
}
