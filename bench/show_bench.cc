// The show's own per-tick and per-frame costs: one sync timer tick with and
// without a palette upload, the palette bank rebuild, and the frame copy.
#include <benchmark/benchmark.h>

#include <cstring>

#include "display/frame_buffer.h"
#include "display/video_mode.h"
#include "kit/kit.h"
#include "platform/machine.h"
#include "show/sync_timer.h"

namespace {

void PrepareMachine() {
  platform::ResetMachine();
  SetVideoMode(GraphicsMode13h);
  ResetSyncTimer();
  uint8_t palette[PaletteSize];
  for (int32_t j = 0; j < PaletteSize; ++j) palette[j] = static_cast<uint8_t>(j % 64);
  SelectPalette(palette);
  SyncTimerHandler();  // the forced upload, and the fade counter settled
}

void BM_SyncTickWithoutUpload(benchmark::State& state) {
  PrepareMachine();
  for (auto _ : state) SyncTimerHandler();
}
BENCHMARK(BM_SyncTickWithoutUpload);

// Every tick shows another bank: from black, a flash starting at 248 that
// loses 4 (one bank) per tick, flashed again when it has gone.
void BM_SyncTickWithUpload(benchmark::State& state) {
  PrepareMachine();
  KitPostSyncCommand(SetFlashStart, 62);
  SyncTimerHandler();
  for (auto _ : state) {
    if (Fader.flashLevel == 0) KitPostSyncCommand(Flash, 4);
    SyncTimerHandler();
  }
}
BENCHMARK(BM_SyncTickWithUpload);

void BM_SelectPalette(benchmark::State& state) {
  uint8_t palette[PaletteSize];
  for (int32_t j = 0; j < PaletteSize; ++j) palette[j] = static_cast<uint8_t>(j * 3);
  for (auto _ : state) {
    SelectPalette(palette);
    benchmark::DoNotOptimize(PaletteBank);
  }
}
BENCHMARK(BM_SelectPalette);

void BM_PresentFrame(benchmark::State& state) {
  PrepareMachine();
  CreateBackBuffer();
  std::memset(BackBuffer, 7, FrameBytes);
  for (auto _ : state) PresentFrame();
  state.SetBytesProcessed(state.iterations() * FrameBytes);
  ReleaseBackBuffer();
}
BENCHMARK(BM_PresentFrame);

}  // namespace
