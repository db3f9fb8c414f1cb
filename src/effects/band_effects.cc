#include "effects/band_effects.h"

#include <algorithm>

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
int32_t GlassOffset(int32_t t, int32_t y) {
  return (Sine(Shl32(Add32(t, y), 2)) + Cosine(Shl32(Sub32(y, t), 1))) >> 5;
}

constexpr int32_t MaxBandWidth = 256;  // a row is 132 ... 251 pixels wide

// pixels[i] = colours[i] where textureValues[i] is nonzero; transparent
// pixels keep what the buffer holds.
void WriteOpaquePixels(uint8_t* pixels, const uint8_t* textureValues, const uint8_t* colours,
                       int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t keep = textureValues[i] == 0 ? 0xFF : 0;
    pixels[i] = static_cast<uint8_t>((pixels[i] & keep) | (colours[i] & ~keep));
  }
}

// Draws pixels firstPixel ... endPixel - 1 of one band row from `pixel` on:
// pixel k shows texture column (k * step >> 8) & 255; cells of texture value
// 0 are left alone, the others get
// mix[colourOf(texture, relief) << 8 | shade of relief]. The whole row is
// read before any of it is written. Kept out of line, so that its loops
// have the registers to themselves.
template <typename CellColour>
[[gnu::noinline]] void DrawBandRow(uint8_t* pixel, uint32_t firstPixel, uint32_t endPixel,
                                   uint32_t step, const uint8_t* texture, const uint8_t* relief,
                                   const uint8_t* shades, const uint8_t* mix,
                                   CellColour colourOf) {
  alignas(16) uint8_t textureValues[MaxBandWidth];
  alignas(16) uint8_t colours[MaxBandWidth];
  const int32_t count = static_cast<int32_t>(endPixel - firstPixel);
  uint32_t accumulator = firstPixel * step;
  for (int32_t i = 0; i < count; ++i, accumulator += step) {
    const uint32_t u = (accumulator >> 8) & (TextureColumns - 1);
    const uint32_t textureValue = texture[u];
    const uint32_t reliefValue = relief[u];
    textureValues[i] = static_cast<uint8_t>(textureValue);
    colours[i] = mix[colourOf(textureValue, reliefValue) << 8 | shades[reliefValue]];
  }
  WriteOpaquePixels(pixel, textureValues, colours, count);
}

// Draws the 200 rows of a band. offsetOf(y) swings row y sideways;
// colourerOf(y, offset) gives the row's colour of an opaque cell from its
// texture and relief values, before shading. A row that starts left of
// column 0 or ends right of column 319 spills into the neighbouring row, as
// in the contiguous buffer, but nothing is written outside the buffer.
template <typename SidewaysOffset, typename RowColourer>
void DrawBandRows(const BandContext& context, int32_t t, SidewaysOffset offsetOf,
                  RowColourer colourerOf) {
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
                context.bandTexture + textureStart, context.bandRelief + textureStart,
                context.rowShades + y * TextureColumns, context.mixTable, colourerOf(y, offset));
  }
}

}  // namespace

void DrawTexturedBand(const BandContext& context, int32_t t) {
  DrawBandRows(
      context, t, [](int32_t) { return 0; },
      [&context](int32_t y, int32_t) {
        const uint8_t* const colours = context.bandSource + y * TextureColumns;
        return [colours](uint32_t textureValue, uint32_t) -> uint32_t {
          return colours[textureValue];
        };
      });
}

void DrawGlassBand(const BandContext& context, int32_t t) {
  // The relief looks up to 100 columns past a row's end; past the picture's
  // last byte the backdrop reads as colour 0. A row whose 256 seen columns
  // run past it reads them from a copy that holds those zeros.
  uint8_t lastColumns[TextureColumns];
  DrawBandRows(
      context, t, [t](int32_t y) { return GlassOffset(t, y); },
      [&context, &lastColumns](int32_t y, int32_t offset) {
        const int32_t seenStart = y * ScreenWidth + offset + 100;
        const uint8_t* seen = context.bandSource + seenStart;
        const int32_t inPicture = FrameBytes - seenStart;
        if (inPicture < TextureColumns) {
          std::fill(std::copy_n(seen, inPicture, lastColumns),
                    lastColumns + TextureColumns, uint8_t{0});
          seen = lastColumns;
        }
        return [seen](uint32_t, uint32_t reliefValue) -> uint32_t { return seen[reliefValue]; };
      });
}
