#include "effects/layer_painter.h"

#include <algorithm>
#include <cstring>

#include "common/wrap32.h"
#include "display/frame_buffer.h"
#include "engine3d/sine_tables.h"

namespace {

constexpr int32_t MapSize = 256;
constexpr int32_t MapMask = MapSize - 1;

// Bit 7 of each byte of the result is set where the byte of word is not 0.
uint32_t NonZeroBytes(uint32_t word) {
  return (((word & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | word) & 0x80808080u;
}

uint32_t LoadWord(const uint8_t* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
}

void StoreWord(uint8_t* bytes, uint32_t word) { std::memcpy(bytes, &word, 4); }

// screenRow[j] = pictureRow[pictureColumn[j]] for a whole screen row, four
// pixels at a time: one read gives their four columns and one write stores
// their four bytes, where a read and a write per pixel cost more.
void GatherRow(const uint8_t* pictureRow, const uint8_t* pictureColumn, uint8_t* screenRow) {
#pragma GCC unroll 8
  for (int32_t j = 0; j < ScreenWidth; j += 4) {
    const uint32_t columns = LoadWord(pictureColumn + j);
    uint32_t pixels = 0;
    for (int32_t shift = 0; shift < 32; shift += 8) {
      pixels |= uint32_t{pictureRow[(columns >> shift) & 0xFF]} << shift;
    }
    StoreWord(screenRow + j, pixels);
  }
}

}  // namespace

void LayerPainter::ScrollTiles(int32_t t, const uint8_t* texture) const {
  const int32_t firstUnit = (t >> 2) & 63;
  const int32_t rowShift = Neg32(t >> 1);
  for (int32_t r = 0; r < ScreenHeight; ++r) {
    const uint8_t* const textureRow = texture + (Add32(rowShift, r) & MapMask) * MapSize;
    uint8_t* const screenRow = RowTable[r];
    // The row is the texture row turned left by whole four-byte units and
    // repeated: copy it in runs up to the texture row's end.
    int32_t column = 0;
    int32_t textureColumn = 4 * firstUnit;
    while (column < ScreenWidth) {
      const int32_t run = std::min(ScreenWidth - column, MapSize - textureColumn);
      std::memcpy(screenRow + column, textureRow + textureColumn, run);
      column += run;
      textureColumn = 0;
    }
  }
}

void LayerPainter::WobblePicture(int32_t t, const uint8_t* picture) const {
  // Per column, C[t + 16j] plus the column itself in the same 1/128 units,
  // so that one shift gives j + du. A picture column takes bits 7 ... 14 of
  // the sum with the row's sway, which the sum's low 16 bits hold: the sways
  // are kept as 16-bit patterns, eight to an SSE2 register.
  uint16_t columnSway[ScreenWidth];
  for (int32_t j = 0; j < ScreenWidth; ++j) {
    columnSway[j] = static_cast<uint16_t>(Cosine(Add32(t, 16 * j)) + (j << 7));
  }
  for (int32_t r = 0; r < ScreenHeight; ++r) {
    const int32_t a = Sine(8 * r) >> 3;
    const int32_t rowShift = (Sine(Add32(Add32(a, 8 * r), t)) + Cosine(Neg32(Add32(t, 32 * r)))) >> 7;
    const uint8_t* const pictureRow = picture + ((r + rowShift) & MapMask) * MapSize;
    const uint16_t rowSway = static_cast<uint16_t>(Sine(Neg32(Add32(a + 16 * r, t))));
    uint8_t pictureColumn[ScreenWidth];
    for (int32_t j = 0; j < ScreenWidth; ++j) {
      pictureColumn[j] = static_cast<uint8_t>(static_cast<uint16_t>(columnSway[j] + rowSway) >> 7);
    }
    GatherRow(pictureRow, pictureColumn, RowTable[r]);
  }
}

void LayerPainter::OverlayPicture(const uint8_t* picture, int32_t whole) const {
  const int32_t firstRow = whole != 0 ? 0 : ScreenHeight / 2;
  const uint8_t* pictureRow = picture + firstRow * ScreenWidth;
  for (int32_t r = firstRow; r < ScreenHeight; ++r, pictureRow += ScreenWidth) {
    uint8_t* const screenRow = RowTable[r];
    // Four pixels at a time: a group of four transparent pixels has an empty
    // mask and leaves the screen as it is.
    for (int32_t x = 0; x < ScreenWidth; x += 4) {
      const uint32_t cover = LoadWord(pictureRow + x);
      const uint32_t flags = NonZeroBytes(cover);
      const uint32_t coverMask = (flags << 1) - (flags >> 7);
      StoreWord(screenRow + x, (LoadWord(screenRow + x) & ~coverMask) | cover);
    }
  }
}

// A sprite is clipped to the screen: the show draws every sprite inside it,
// and a part past an edge is dropped rather than spilled into another row.
void LayerPainter::DrawSprite(const uint8_t* strip, int32_t width, int32_t height,
                              int32_t centreX, int32_t centreY, int32_t frame) const {
  const int32_t top = centreY - (height >> 1);
  const int32_t left = centreX - (width >> 1);
  const int32_t firstRow = std::max(0, -top);
  const int32_t endRow = std::min(height, ScreenHeight - top);
  const int32_t firstColumn = std::max(0, -left);
  const int32_t endColumn = std::min(width, ScreenWidth - left);
  if (firstRow >= endRow || firstColumn >= endColumn) return;
  const uint8_t* spriteRow = strip + Mul32(Mul32(frame, width), height) + firstRow * width;
  for (int32_t y = firstRow; y < endRow; ++y, spriteRow += width) {
    uint8_t* const screenRow = RowTable[top + y];
    for (int32_t x = firstColumn; x < endColumn; ++x) {
      if (spriteRow[x] != 0) screenRow[left + x] = spriteRow[x];
    }
  }
}
