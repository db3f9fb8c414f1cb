// Deterministic randomness and tileable gradient noise for the generators.
#pragma once

#include <cstdint>

namespace content {

// SplitMix64: the same sequence for a seed on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // Uniform in [0, 1).
  float Unit();
  // Uniform in [low, high).
  float Range(float low, float high) { return low + (high - low) * Unit(); }

 private:
  uint64_t state_;
};

// Gradient noise on a lattice of `period` cells per unit square side, which
// repeats exactly every `period` cells in x and y; x and y count cells.
// Values roughly -1..1.
float TileNoise(float x, float y, int period, uint32_t seed);

// Sum of `octaves` TileNoise layers, each of twice the frequency and
// `gain` times the amplitude; tiles on the unit square (u, v in 0..1) with a
// base of `period` cells.
float TileFbm(float u, float v, int period, int octaves, float gain, uint32_t seed);

// Distance to the nearest and second nearest of `cells` x `cells` jittered
// points on the unit torus (u, v in 0..1), in cell units.
struct CellDistance {
  float nearest, second;
  uint32_t id;  // a hash of the nearest point's cell, the same on every tile
};
CellDistance TileCells(float u, float v, int cells, uint32_t seed);
// The same with `cellsAcross` points along u and `cellsDown` along v: cells
// that are round where a unit of u shows cellsAcross / cellsDown times as
// long as a unit of v.
CellDistance TileCells(float u, float v, int cellsAcross, int cellsDown, uint32_t seed);

}  // namespace content
