#include "effects/layer_painter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "common/byte_vectors.h"
#include "common/wrap32.h"
#include "display/frame_buffer.h"
#include "engine3d/sine_tables.h"

namespace {

constexpr int32_t MapSize = 256;
constexpr int32_t MapMask = MapSize - 1;

// Bit 7 of each byte of the result is set where the byte of word is not 0.
uint32_t NonZeroBytes(uint32_t word) { return (((word & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | word) & 0x80808080u; }

uint32_t LoadWord(const uint8_t* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
}

void StoreWord(uint8_t* bytes, uint32_t word) { std::memcpy(bytes, &word, 4); }

using Bytes = Bytes16;
using Lanes16 = uint16_t __attribute__((vector_size(16)));
using Lanes32 = uint32_t __attribute__((vector_size(16)));
constexpr int32_t Block = sizeof(Bytes);

// The right neighbour of a wobbled screen pixel shows the same picture column
// or one of the next two: a column's sway C[t + 16j] changes by at most 102
// of the 128 units of a column from one screen column to the next.
constexpr int32_t PairSteps = 3;
constexpr int32_t PairBytes = 2;
constexpr int32_t RowPairBytes = PairSteps * MapSize * PairBytes;

// Bytes Lane... of the 32 bytes low, high.
template <int32_t... Lane>
Bytes BytesOf(Bytes low, Bytes high, std::integer_sequence<int32_t, Lane...>) {
  return __builtin_shufflevector(low, high, Lane...);
}

// Bytes Step ... Step + 15 of the 32 bytes low, high.
template <int32_t Step>
Bytes BytesFrom(Bytes low, Bytes high) {
  return BytesOf(
      low, high, []<int32_t... Lane>(std::integer_sequence<int32_t, Lane...>) {
        return std::integer_sequence<int32_t, (Lane + Step)...>{};
      }(std::make_integer_sequence<int32_t, Block>{}));
}

// pairs[2c ...] = the bytes of columns c and c + Step (mod 256) of a picture
// row, in screen order; the last block's right bytes join the row's end and
// start.
template <int32_t Step>
void FindStepPairs(const uint8_t* pictureRow, uint8_t* pairs) {
  constexpr int32_t lastColumn = MapSize - Block;
  for (int32_t column = 0; column < lastColumn; column += Block) {
    StoreInterleaved(pairs + PairBytes * column, LoadVector<Bytes>(pictureRow + column),
                     LoadVector<Bytes>(pictureRow + column + Step));
  }
  const Bytes last = LoadVector<Bytes>(pictureRow + lastColumn);
  StoreInterleaved(pairs + PairBytes * lastColumn, last, BytesFrom<Step>(last, LoadVector<Bytes>(pictureRow)));
}

// pairOffset[p] = where in a row's pairs the bytes of screen pixels 2p and
// 2p + 1 lie: at pair step * MapSize + column of pixel 2p. A picture column
// takes bits 7 ... 14 of a column's sway plus the row's, which the sum's low
// 16 bits hold; the sum shifted by 6 instead of 7 holds it doubled, as a
// byte offset, above a bit 0 that the masks clear.
void FindPairOffsets(const uint16_t* columnSway, uint16_t rowSway, uint32_t* pairOffset) {
  constexpr bool lowLaneFirst = std::endian::native == std::endian::little;
  constexpr int32_t Lanes = sizeof(Lanes16) / sizeof(uint16_t);
  constexpr uint32_t columnBytes = (MapSize - 1) * PairBytes;
  for (int32_t j = 0; j < ScreenWidth; j += Lanes, pairOffset += Lanes / 2) {
    const Lanes16 doubledColumns = (LoadVector<Lanes16>(columnSway + j) + rowSway) >> 6;
    // Each 32-bit lane holds the doubled columns of a pair. Only bits 1 and
    // 2 of the right one matter: the step is the difference mod 4 of the
    // columns, and bit 0 stays out of those bits.
    const Lanes32 pair = reinterpret_cast<Lanes32>(doubledColumns);
    const Lanes32 left = (lowLaneFirst ? pair : pair >> 16) & columnBytes;
    const Lanes32 right = lowLaneFirst ? pair >> 16 : pair;
    StoreVector(pairOffset, ((right - left) & (3 * PairBytes)) * MapSize | left);
  }
}

// screenRow[j] = the picture row's byte at the column of j for a whole
// screen row, four pixels at a time from two pairs, whose offsets one read
// gives.
void GatherRow(const uint8_t* pairs, const uint32_t* pairOffset, uint8_t* screenRow) {
  constexpr int32_t firstOffsetShift = std::endian::native == std::endian::little ? 0 : 32;
  uint8_t* const rowEnd = screenRow + ScreenWidth;
#pragma GCC unroll 8
  for (uint8_t* pixels = screenRow; pixels != rowEnd; pixels += 2 * PairBytes, pairOffset += 2) {
    uint64_t offsets;
    std::memcpy(&offsets, pairOffset, sizeof offsets);
    uint8_t four[2 * PairBytes];
    std::memcpy(four, pairs + static_cast<uint32_t>(offsets >> firstOffsetShift), PairBytes);
    std::memcpy(four + PairBytes, pairs + static_cast<uint32_t>(offsets >> (32 - firstOffsetShift)), PairBytes);
    std::memcpy(pixels, four, sizeof four);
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

WobblePairs::WobblePairs(const uint8_t* picture) : pairs_(std::make_unique<uint8_t[]>(MapSize * RowPairBytes)) {
  static_assert(PairSteps == 3);
  for (int32_t row = 0; row < MapSize; ++row) {
    const uint8_t* const pictureRow = picture + row * MapSize;
    uint8_t* const rowPairs = pairs_.get() + row * RowPairBytes;
    FindStepPairs<0>(pictureRow, rowPairs);
    FindStepPairs<1>(pictureRow, rowPairs + MapSize * PairBytes);
    FindStepPairs<2>(pictureRow, rowPairs + 2 * MapSize * PairBytes);
  }
}

const uint8_t* WobblePairs::Row(int32_t row) const { return pairs_.get() + row * RowPairBytes; }

void LayerPainter::WobblePicture(int32_t t, const WobblePairs& picture) const {
  // Per column, C[t + 16j] plus the column itself in the same 1/128 units,
  // so that one shift gives j + du. A picture column takes bits 7 ... 14 of
  // the sum with the row's sway, which the sum's low 16 bits hold: the sways
  // are kept as 16-bit patterns, eight to an SSE2 register.
  alignas(16) uint16_t columnSway[ScreenWidth];
  alignas(16) uint32_t pairOffset[ScreenWidth / 2];
  for (int32_t j = 0; j < ScreenWidth; ++j) {
    columnSway[j] = static_cast<uint16_t>(Cosine(Add32(t, 16 * j)) + (j << 7));
  }
  for (int32_t r = 0; r < ScreenHeight; ++r) {
    const int32_t a = Sine(8 * r) >> 3;
    const int32_t rowShift = (Sine(Add32(Add32(a, 8 * r), t)) + Cosine(Neg32(Add32(t, 32 * r)))) >> 7;
    const uint16_t rowSway = static_cast<uint16_t>(Sine(Neg32(Add32(a + 16 * r, t))));
    FindPairOffsets(columnSway, rowSway, pairOffset);
    GatherRow(picture.Row((r + rowShift) & MapMask), pairOffset, RowTable[r]);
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
void LayerPainter::DrawSprite(const uint8_t* strip, int32_t width, int32_t height, int32_t centreX, int32_t centreY,
                              int32_t frame) const {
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
