// What the real-time host adds per display refresh, against the show's own
// frame copy: the scan-out of a 320x200 frame and its upload through the DAC
// palette into the window's texture (SDL's off-screen driver), and the whole
// refresh with the sharp scaling's two draws to a 1024x768 window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "display/frame_buffer.h"
#include "display/video_mode.h"
#include "host/window/show_window.h"
#include "platform/machine.h"

namespace {

// A mode 13h screen with a varied frame and palette, as during a scene.
void PrepareScreen() {
  platform::ResetMachine();
  SetVideoMode(GraphicsMode13h);
  CreateBackBuffer();
  for (int32_t i = 0; i < FrameBytes; ++i) BackBuffer[i] = static_cast<uint8_t>(i * 7 + i / 320);
  PresentFrame();
}

// `renderDriver`: "software" measures the host's own work; "opengl" adds the
// texture upload of a GL driver (on a machine without a GPU, Mesa's software
// rasteriser).
class OffscreenWindow {
 public:
  explicit OffscreenWindow(const char* renderDriver) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderDriver);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    std::string error;
    window_ = host::ShowWindow::Open(host::WindowSettings{}, error);
  }
  ~OffscreenWindow() {
    window_.reset();
    SDL_Quit();
  }
  host::ShowWindow* Get() { return window_.get(); }

 private:
  std::unique_ptr<host::ShowWindow> window_;
};

void BM_PresentFrame(benchmark::State& state) {
  PrepareScreen();
  for (auto _ : state) {
    PresentFrame();
    benchmark::ClobberMemory();
  }
  ReleaseBackBuffer();
}
BENCHMARK(BM_PresentFrame);

void BM_ScanOut(benchmark::State& state) {
  PrepareScreen();
  auto pixels = std::make_unique<uint8_t[]>(platform::ScanOutBufferBytes);
  platform::ScanOutFrame frame;
  for (auto _ : state) {
    platform::ScanOut(pixels.get(), frame);
    benchmark::DoNotOptimize(pixels.get());
  }
  ReleaseBackBuffer();
}
BENCHMARK(BM_ScanOut);

// A frame whose picture is written: the present, whose copy then waits, and
// the scan-out that routes it into the planes first.
void BM_PresentAndScanOut(benchmark::State& state) {
  PrepareScreen();
  auto pixels = std::make_unique<uint8_t[]>(platform::ScanOutBufferBytes);
  platform::ScanOutFrame frame;
  for (auto _ : state) {
    PresentFrame();
    platform::ScanOut(pixels.get(), frame);
    benchmark::DoNotOptimize(pixels.get());
  }
  ReleaseBackBuffer();
}
BENCHMARK(BM_PresentAndScanOut);

void BM_ScanOutAndUpload(benchmark::State& state, const char* renderDriver) {
  PrepareScreen();
  OffscreenWindow window(renderDriver);
  if (window.Get() == nullptr) {
    state.SkipWithError("SDL's off-screen driver gave no window");
    return;
  }
  auto pixels = std::make_unique<uint8_t[]>(platform::ScanOutBufferBytes);
  platform::ScanOutFrame frame;
  for (auto _ : state) {
    platform::ScanOut(pixels.get(), frame);
    window.Get()->Upload(pixels.get(), frame.width, frame.height, frame.palette.data());
  }
  ReleaseBackBuffer();
}
BENCHMARK_CAPTURE(BM_ScanOutAndUpload, software, "software");
BENCHMARK_CAPTURE(BM_ScanOutAndUpload, opengl, "opengl");

void BM_WholeRefresh(benchmark::State& state, const char* renderDriver) {
  PrepareScreen();
  OffscreenWindow window(renderDriver);
  if (window.Get() == nullptr) {
    state.SkipWithError("SDL's off-screen driver gave no window");
    return;
  }
  auto pixels = std::make_unique<uint8_t[]>(platform::ScanOutBufferBytes);
  platform::ScanOutFrame frame;
  for (auto _ : state) {
    platform::ScanOut(pixels.get(), frame);
    window.Get()->Upload(pixels.get(), frame.width, frame.height, frame.palette.data());
    window.Get()->Present({});
  }
  ReleaseBackBuffer();
}
BENCHMARK_CAPTURE(BM_WholeRefresh, software, "software");
BENCHMARK_CAPTURE(BM_WholeRefresh, opengl, "opengl");

}  // namespace
