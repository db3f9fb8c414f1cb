// Frame costs of the bump-mapped floor and the wave landscape, against a
// 64,000-byte copy (the cost of presenting one frame).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/frame_buffer.h"
#include "effects/bump_floor.h"
#include "effects/effect_fixtures.h"
#include "effects/ray_tables.h"
#include "effects/wave_landscape.h"
#include "engine3d/sine_tables.h"

namespace {

constexpr size_t MapBytes = 256 * 256;
using Bytes = std::vector<uint8_t>;

using effect_fixtures::NoiseMap;

// A smooth 256x256 map like the show's art: two crossing waves of the given
// periods in cells, from 0 to 255, wrapping at the edges.
Bytes WaveMap(int32_t periodAcross, int32_t periodDown) {
  Bytes map(MapBytes);
  for (int32_t row = 0; row < 256; ++row) {
    for (int32_t column = 0; column < 256; ++column) {
      const int32_t across = Sine(column * 1024 / periodAcross);
      const int32_t down = Cosine(row * 1024 / periodDown);
      map[row * 256 + column] = static_cast<uint8_t>((across + down + 2048) * 255 / 4096);
    }
  }
  return map;
}

// The tables, the back buffer and the maps of both effects, made once.
struct FloorScene {
  Bytes heightScale = Bytes(HeightScaleTableBytes);
  int backBufferCreated = (BuildSineTables(), BuildRayTables(heightScale.data()), CreateBackBuffer());
  Bytes colour = WaveMap(32, 64), light = WaveMap(128, 128), height = WaveMap(16, 16), shade = NoiseMap(4),
        sky = NoiseMap(5, 512 * 128), slopeDown = Bytes(MapBytes), slopeAcross = Bytes(MapBytes);
};

FloorScene& Scene() {
  static FloorScene scene;
  return scene;
}

void BM_Copy64000(benchmark::State& state) {
  Scene();
  Bytes source = NoiseMap(6, FrameBytes);
  for (auto _ : state) {
    std::memcpy(BackBuffer, source.data(), FrameBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Copy64000);

void BM_DrawBumpFloor(benchmark::State& state) {
  FloorScene& scene = Scene();
  PrepareBumpFloor(scene.colour.data(), scene.light.data(), scene.slopeDown.data(), scene.slopeAcross.data(),
                   scene.height.data(), scene.shade.data(), scene.sky.data());
  int32_t t = 0;
  for (auto _ : state) {
    DrawBumpFloor(t++);
    benchmark::ClobberMemory();
  }
  // Shown as seconds per pixel.
  state.counters["per_pixel"] =
      benchmark::Counter(FrameBytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawBumpFloor);

// t = 0 gives pitch 200 (no sky, every row walked), t = 512 pitch 40.
void BM_DrawWaveLandscape(benchmark::State& state) {
  FloorScene& scene = Scene();
  PrepareWaveLandscape(scene.colour.data(), scene.shade.data(), scene.sky.data());
  const int32_t t = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    DrawWaveLandscape(t);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWaveLandscape)->Arg(0)->Arg(512);

}  // namespace
