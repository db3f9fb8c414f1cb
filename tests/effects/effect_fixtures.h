// Small fixtures the effect tests share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/frame_buffer.h"

namespace effect_fixtures {

// A back buffer pixel, read through the row table as the effects write it.
inline uint8_t Pixel(int32_t x, int32_t y) { return RowTable[y][x]; }

// The whole back buffer.
inline std::vector<uint8_t> Frame() { return {BackBuffer, BackBuffer + FrameBytes}; }

// 256x256 maps whose bytes tell where they were read from.
inline std::vector<uint8_t> RowNumbers() {
  std::vector<uint8_t> map(65536);
  for (int32_t i = 0; i < 65536; ++i) map[i] = static_cast<uint8_t>(i >> 8);
  return map;
}
inline std::vector<uint8_t> ColumnNumbers() {
  std::vector<uint8_t> map(65536);
  for (int32_t i = 0; i < 65536; ++i) map[i] = static_cast<uint8_t>(i);
  return map;
}

// `size` fixed pseudo-random bytes (a linear congruential sequence from `seed`).
inline std::vector<uint8_t> NoiseMap(uint32_t seed, size_t size = 256 * 256) {
  std::vector<uint8_t> map(size);
  for (uint8_t& cell : map) {
    seed = seed * 1664525u + 1013904223u;
    cell = static_cast<uint8_t>(seed >> 24);
  }
  return map;
}

}  // namespace effect_fixtures
