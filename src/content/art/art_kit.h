// Small tools that every art generator shares: placing a block, ordered
// dithering along a palette ramp, shaping curves.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "content/writers/data_file_writer.h"

namespace content {

// Stores `bytes` as the block `id`; throws std::logic_error for a work block,
// which data.dt1 does not hold, or when the size is not the block's.
void SetBlock(DataBlockSet& blocks, BlockId id, std::vector<uint8_t> bytes);

// A width x height map whose byte at (x, y) is value(x, y).
std::vector<uint8_t> MakeMap(int width, int height, const std::function<uint8_t(int, int)>& value);

// Threshold 0..1 of an 8x8 ordered-dither matrix at (x, y); it repeats every
// 8 pixels, so maps of 256 keep tiling.
float BayerThreshold(int x, int y);

// The entry of a ramp of `count` entries from `first` for a level 0..1,
// ordered-dithered between neighbours at (x, y).
uint8_t RampEntry(int first, int count, float level, int x, int y);

// A level 0..255 from a value 0..1, ordered-dithered at (x, y).
uint8_t DitheredByte(float value, int x, int y);

// How tall a pixel of a width x height mode is, for its width, on the 4:3
// screen that shows every mode: 1.2 in 320x200, 1.125 in 360x240, 0.75 in
// 360x360, 1 in 640x480. Distances across rows are scaled by it, so that
// what is drawn round is round on the screen.
constexpr float PixelAspect(int width, int height) { return 3.0f * width / (4.0f * height); }
constexpr float Mode13hAspect = PixelAspect(320, 200);

float Smoothstep(float edge0, float edge1, float x);
float Clamp01(float x);

}  // namespace content
