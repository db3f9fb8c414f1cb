/*
 * Turns integer lattice positions and a seed into repeatable pseudo-random values, and builds
 * smooth noise and scattered cell points from them. Both kinds of pattern tile because cell
 * numbers are wrapped to the period before they are hashed, while distances are measured from the
 * unwrapped positions. The layered noise calls the single-layer noise once per octave. Random is
 * separate: a sequence that advances its own state on each call.
 */
#include "content/paint/noise.h"

#include <cmath>

namespace content {

namespace {

// Unsigned products wrap by definition, so the result is the same everywhere. The shifts bring
// high bits down, since callers use the low and high 16 bits separately.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without visible creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float Gradient(int cx, int cy, int period, uint32_t seed, float dx, float dy) {
  // The remainder of a negative number is negative in C++, hence the second step: cell -1 with
  // period 4 gives -1, then 3, the last cell.
  const uint32_t px = static_cast<uint32_t>(((cx % period) + period) % period);
  const uint32_t py = static_cast<uint32_t>(((cy % period) + period) % period);
  const float angle = (Hash(px, py, seed) & 0xFFFF) * (6.2831853f / 65536.0f);
  return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

uint64_t Random::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is just below 1 and
// never rounds up to it.
float Random::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float TileNoise(float x, float y, int period, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
  const float dx = x - fx, dy = y - fy;
  const float n00 = Gradient(cx, cy, period, seed, dx, dy);
  const float n10 = Gradient(cx + 1, cy, period, seed, dx - 1, dy);
  const float n01 = Gradient(cx, cy + 1, period, seed, dx, dy - 1);
  const float n11 = Gradient(cx + 1, cy + 1, period, seed, dx - 1, dy - 1);
  const float sx = Fade(dx), sy = Fade(dy);
  const float top = n00 + (n10 - n00) * sx, bottom = n01 + (n11 - n01) * sx;
  // Unit gradients in two dimensions reach about 0.7071 at most, so the square root of 2 stretches
  // the result to about -1..1.
  return 1.4142f * (top + (bottom - top) * sy);
}

float TileFbm(float u, float v, int period, int octaves, float gain, uint32_t seed) {
  float sum = 0, amplitude = 1, norm = 0;
  for (int octave = 0; octave < octaves; ++octave) {
    // The coordinates and the period grow together, so each layer still closes at the edge of the
    // unit square: a base of 4 gives 4, 8, 16 cells. `octaves` must be at least 1, or `norm` stays
    // 0.
    sum += amplitude * TileNoise(u * period, v * period, period, seed + octave * 7919u);
    norm += amplitude;
    amplitude *= gain;
    period *= 2;
  }
  return sum / norm;
}

CellDistance TileCells(float u, float v, int cells, uint32_t seed) { return TileCells(u, v, cells, cells, seed); }

CellDistance TileCells(float u, float v, int cellsAcross, int cellsDown, uint32_t seed) {
  const float x = u * cellsAcross, y = v * cellsDown;
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  CellDistance best{1e9f, 1e9f, 0};
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      const int gx = cx + ox, gy = cy + oy;
      // Only the hash sees the wrapped cell; the point itself is placed from gx and gy, so
      // distances stay right across the seam.
      const uint32_t px = static_cast<uint32_t>(((gx % cellsAcross) + cellsAcross) % cellsAcross);
      const uint32_t py = static_cast<uint32_t>(((gy % cellsDown) + cellsDown) % cellsDown);
      const uint32_t h = Hash(px, py, seed);
      // The offset lies in 0.15..0.85 of the cell, which keeps points of adjoining cells from
      // touching.
      const float jx = gx + 0.15f + 0.7f * ((h & 0xFFFF) / 65536.0f);
      const float jy = gy + 0.15f + 0.7f * ((h >> 16) / 65536.0f);
      const float d = std::hypot(jx - x, jy - y);
      if (d < best.nearest) {
        best.second = best.nearest;
        best.nearest = d;
        // A second hash with swapped coordinates and another seed, so that the id does not follow
        // from the point's place in its cell.
        best.id = Hash(py, px, seed ^ 0x5bd1e995u);
      } else if (d < best.second) {
        best.second = d;
      }
    }
  }
  return best;
}

}  // namespace content
