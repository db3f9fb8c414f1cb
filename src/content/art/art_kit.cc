/*
 * Checks and stores finished blocks, fills byte maps, and turns continuous levels into palette
 * entries or bytes by ordered dithering. RampEntry and DitheredByte both split a level into a
 * whole step and a fraction, and go one step up where the fraction exceeds BayerThreshold at that
 * pixel.
 */
#include "content/art/art_kit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace content {

// Both checks come before the store, so a block that fails leaves the set unchanged.
void SetBlock(DataBlockSet& blocks, BlockId id, std::vector<uint8_t> bytes) {
  const std::string name(BlockName(id));
  if (id.number >= blocks.size()) throw std::logic_error("block " + name + " is a work block, not one of data.dt1");
  const int32_t size = DataBlocks[id.number].bytes;
  if (static_cast<int32_t>(bytes.size()) != size) {
    throw std::logic_error("block " + name + " made with " + std::to_string(bytes.size()) + " bytes, not " +
                           std::to_string(size));
  }
  blocks[id.number] = std::move(bytes);
}

std::vector<uint8_t> MakeMap(int width, int height, const std::function<uint8_t(int, int)>& value) {
  std::vector<uint8_t> map(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) map[static_cast<size_t>(y) * width + x] = value(x, y);
  }
  return map;
}

float BayerThreshold(int x, int y) {
  static constexpr uint8_t Matrix[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                           {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                           {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                           {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
  // The added half keeps thresholds between 1/128 and 127/128, so a level exactly on an entry is
  // never dithered.
  return (Matrix[y & 7][x & 7] + 0.5f) / 64.0f;
}

// With first 48, count 40 and level 0.55 the position is 21.45: 29 of every 64 pixels get entry
// 70, the others 69. Levels outside 0..1 give the end entries, never a neighbouring ramp.
uint8_t RampEntry(int first, int count, float level, int x, int y) {
  const float position = Clamp01(level) * (count - 1);
  const int base = static_cast<int>(position);
  const int step = (position - base) > BayerThreshold(x, y) ? 1 : 0;
  return static_cast<uint8_t>(first + std::min(count - 1, base + step));
}

uint8_t DitheredByte(float value, int x, int y) {
  const float position = Clamp01(value) * 255.0f;
  const int base = static_cast<int>(position);
  return static_cast<uint8_t>(std::min(255, base + ((position - base) > BayerThreshold(x, y))));
}

// With edge0 above edge1 the curve falls instead of rising, which callers use for soft rims. The
// edges must differ, as their difference is the divisor.
float Smoothstep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

}  // namespace content
