// Frame costs of the 2D effects, next to a plain 64,000-byte copy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "display/frame_buffer.h"
#include "effects/band_effects.h"
#include "effects/bump_painter.h"
#include "effects/effect_fixtures.h"
#include "effects/layer_painter.h"
#include "engine3d/sine_tables.h"

namespace {

// Shade and mix tables of varied bytes (their contents are never used as indices).
using effect_fixtures::NoiseMap;

// Artwork-like content that varies smoothly, rows of the given width; never
// 0 when opaque is asked for.
std::vector<uint8_t> Artwork(int32_t size, int32_t width, double scale, bool opaque = false) {
  std::vector<uint8_t> art(size);
  for (int32_t i = 0; i < size; ++i) {
    const double x = i % width, y = i / width;
    // Each wave adds at most 60 either way, so value stays between 8 and 248 and the cast to a
    // byte cannot wrap.
    const int32_t value = static_cast<int32_t>(128 + 60 * std::sin(x * 0.05 * scale) + 60 * std::cos(y * 0.07 * scale));
    art[i] = static_cast<uint8_t>(opaque && value == 0 ? 1 : value);
  }
  return art;
}

// Inputs and painters for all the benchmarks. Members are initialised before the constructor body
// runs, so an initialiser here can rely on neither the sine tables nor BackBuffer; Artwork calls
// std::sin and std::cos instead.
struct Effects {
  Effects() {
    BuildSineTables();
    CreateBackBuffer();
  }
  ~Effects() { ReleaseBackBuffer(); }
  LayerPainter layers;
  BumpPainter bumps;
  std::vector<uint8_t> tiles = Artwork(65536, 256, 1), lightMap = Artwork(65536, 256, 2);
  std::vector<uint8_t> shades = NoiseMap(1, 65536), mix = NoiseMap(2, 65536);
  std::vector<uint8_t> rowTable = NoiseMap(3, 200 * 256);
  std::vector<uint8_t> bandTexture = Artwork(512 * 256, 256, 1.5, true);
  std::vector<uint8_t> bandRelief = Artwork(512 * 256, 256, 0.7);
  std::vector<uint8_t> picture = Artwork(FrameBytes, ScreenWidth, 1.2);
  std::vector<uint8_t> heights = Artwork(FrameBytes, ScreenWidth, 0.8);
};

// Built on the first call and kept until the program exits. A benchmark must call this before it
// touches BackBuffer, and must leave the maps as they are for those that run after it.
Effects& Shared() {
  static Effects effects;
  return effects;
}

// Pixels the band covers over the frames of a benchmark run (t = 0 ... frames - 1).
int64_t BandPixels(int64_t frames) {
  int64_t pixels = 0;
  for (int64_t t = 0; t < frames; ++t) {
    for (int32_t y = 0; y < ScreenHeight; ++y) {
      const int32_t ty = static_cast<int32_t>(t) + y;
      // A row's width swings around 192: a sum of 320 gives 192 + 10 = 202 pixels, and -320 gives
      // 182. The shift rounds down, so a sum of -1 already takes one pixel off.
      pixels += 192 + ((Sine(ty) + Cosine(128 - ty)) >> 5);
    }
  }
  return pixels;
}

// Times frame(0), frame(1) and so on, and counts every pixel of the buffer as an item, so the rate
// reads as pixels per second.
template <typename Frame>
void RunFrames(benchmark::State& state, Frame frame) {
  int32_t t = 0;
  for (auto _ : state) {
    frame(t++);
    // t has already moved on, so frame 0 reads pixel 1; the modulo keeps the index inside the
    // buffer on long runs.
    benchmark::DoNotOptimize(BackBuffer[t % FrameBytes]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * FrameBytes);
}

void BM_FrameCopy(benchmark::State& state) {
  Effects& fx = Shared();
  RunFrames(state, [&](int32_t) { std::memcpy(BackBuffer, fx.picture.data(), FrameBytes); });
}

void BM_ScrollTiles(benchmark::State& state) {
  Effects& fx = Shared();
  RunFrames(state, [&](int32_t t) { fx.layers.ScrollTiles(t, fx.tiles.data()); });
}

void BM_WobblePicture(benchmark::State& state) {
  Effects& fx = Shared();
  // Built once ahead of the timed loop, so its cost is not part of the frame's.
  const WobblePairs pairs(fx.tiles.data());
  RunFrames(state, [&](int32_t t) { fx.layers.WobblePicture(t, pairs); });
}

// A picture like the show's overlays: opaque artwork over transparent stretches.
void BM_OverlayPicture(benchmark::State& state) {
  Effects& fx = Shared();
  // A copy, because the other benchmarks share fx.picture. Artwork never goes below 8, so only the
  // columns cleared below hold 0.
  std::vector<uint8_t> overlay = fx.picture;
  for (int32_t i = 0; i < FrameBytes; ++i) {
    if ((i % ScreenWidth) < 160) overlay[i] = 0;
  }
  RunFrames(state, [&](int32_t) { fx.layers.OverlayPicture(overlay.data(), 1); });
}

void BM_InterferenceBump(benchmark::State& state) {
  Effects& fx = Shared();
  std::vector<uint8_t> mapA(65536), mapB(65536);
  // Both maps must be filled before the first frame reads them; done here, the work stays out of
  // the timing.
  fx.bumps.PrepareHeightMaps(fx.tiles.data(), mapA.data(), mapB.data());
  RunFrames(state, [&](int32_t t) {
    fx.bumps.InterferenceBump(t, fx.shades.data(), mapA.data(), mapB.data(), fx.tiles.data(), fx.lightMap.data());
  });
}

// The first of its two passes alone.
void BM_InterferenceHeights(benchmark::State& state) {
  Effects& fx = Shared();
  std::vector<uint8_t> mapA(65536), mapB(65536);
  fx.bumps.PrepareHeightMaps(fx.tiles.data(), mapA.data(), mapB.data());
  RunFrames(state, [&](int32_t t) { fx.bumps.InterferenceHeights(t, mapA.data(), mapB.data()); });
}

void BM_TwoLightBump(benchmark::State& state) {
  Effects& fx = Shared();
  RunFrames(state, [&](int32_t t) {
    fx.bumps.TwoLightBump(t, fx.shades.data(), fx.picture.data(), fx.lightMap.data(), fx.heights.data());
  });
}

// Items are band pixels here, not frame pixels.
template <void (*Draw)(const BandContext&, int32_t)>
void BandFrames(benchmark::State& state, const uint8_t* source) {
  Effects& fx = Shared();
  // Holds bare pointers into the shared vectors, which must not be resized while it is in use.
  const BandContext context{source, fx.rowTable.data(), fx.bandTexture.data(), fx.bandRelief.data(), fx.mix.data()};
  int32_t t = 0;
  for (auto _ : state) {
    Draw(context, t++);
    benchmark::ClobberMemory();
  }
  // Runs after the timed loop, so walking every row of every frame again does not count towards
  // the result.
  state.SetItemsProcessed(BandPixels(state.iterations()));
}

void BM_TexturedBand(benchmark::State& state) { BandFrames<DrawTexturedBand>(state, Shared().rowTable.data()); }
void BM_GlassBand(benchmark::State& state) { BandFrames<DrawGlassBand>(state, Shared().picture.data()); }

}  // namespace

// Benchmarks run in the order they are registered, which puts the plain copy ahead of the effects
// compared with it.
BENCHMARK(BM_FrameCopy);
BENCHMARK(BM_ScrollTiles);
BENCHMARK(BM_WobblePicture);
BENCHMARK(BM_OverlayPicture);
BENCHMARK(BM_TexturedBand);
BENCHMARK(BM_GlassBand);
BENCHMARK(BM_InterferenceBump);
BENCHMARK(BM_InterferenceHeights);
BENCHMARK(BM_TwoLightBump);
