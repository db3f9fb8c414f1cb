// What a video frame costs beside the show's own work, against references
// measured in the same run (the 64,000-byte frame copy, and one table lookup
// per pixel of it): the shared scaler onto the 1440x1080 canvas, one thread,
// per mode size and scaling; and the canvas's conversion to 4:2:0 on one
// thread, by the video encoder's own converter and by swscale set up as the
// encoder once did, which it matches within rounding.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/picture/picture_scaler.h"
#include "host/video/yuv420_conversion.h"

namespace {

constexpr int CanvasWidth = 1440;
constexpr int CanvasHeight = 1080;
constexpr int FrameBytes = 64000;

std::vector<uint8_t> Noise(size_t count) {
  std::vector<uint8_t> bytes(count);
  uint32_t state = 7;
  for (uint8_t& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

void BM_ReferenceFrameCopy(benchmark::State& state) {
  const std::vector<uint8_t> source = Noise(FrameBytes);
  std::vector<uint8_t> target(FrameBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), FrameBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReferenceFrameCopy);

void BM_ReferenceLookupPerPixel(benchmark::State& state) {
  const std::vector<uint8_t> source = Noise(FrameBytes);
  std::vector<uint32_t> table(256);
  for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x10101);
  std::vector<uint32_t> target(FrameBytes);
  for (auto _ : state) {
    for (int i = 0; i < FrameBytes; ++i) target[i] = table[source[i]];
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReferenceLookupPerPixel);

void BM_ScaleToCanvas(benchmark::State& state, int width, int height, host::Scaling scaling) {
  const std::vector<uint8_t> pixels = Noise(static_cast<size_t>(width) * height);
  uint8_t dac[768];
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<uint8_t>(i % 64);
  uint32_t colours[256];
  host::PackDacPalette(dac, colours);
  host::PictureScaler scaler;
  scaler.Configure(width, height, CanvasWidth, CanvasHeight, scaling);
  std::vector<uint32_t> canvas(static_cast<size_t>(CanvasWidth) * CanvasHeight);
  for (auto _ : state) {
    scaler.Scale(pixels.data(), colours, canvas.data(), CanvasWidth);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_ScaleToCanvas, sharp_320x200, 320, 200, host::Scaling::Sharp);
BENCHMARK_CAPTURE(BM_ScaleToCanvas, sharp_360x240, 360, 240, host::Scaling::Sharp);
BENCHMARK_CAPTURE(BM_ScaleToCanvas, sharp_640x480, 640, 480, host::Scaling::Sharp);
BENCHMARK_CAPTURE(BM_ScaleToCanvas, nearest_320x200, 320, 200, host::Scaling::Nearest);

// Two frames of the canvas's size, the canvas filled with noise.
struct CanvasAndPicture {
  AVFrame* canvas = av_frame_alloc();
  AVFrame* picture = av_frame_alloc();
  CanvasAndPicture() {
    canvas->format = AV_PIX_FMT_BGR0;
    canvas->width = CanvasWidth;
    canvas->height = CanvasHeight;
    av_frame_get_buffer(canvas, 0);
    const std::vector<uint8_t> noise = Noise(static_cast<size_t>(canvas->linesize[0]) * CanvasHeight);
    std::memcpy(canvas->data[0], noise.data(), noise.size());
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = CanvasWidth;
    picture->height = CanvasHeight;
    av_frame_get_buffer(picture, 0);
  }
  ~CanvasAndPicture() {
    av_frame_free(&picture);
    av_frame_free(&canvas);
  }
  CanvasAndPicture(const CanvasAndPicture&) = delete;
  CanvasAndPicture& operator=(const CanvasAndPicture&) = delete;
};

// BGR0 to BT.709 4:2:0, bilinear chroma with accurate rounding.
void BM_ConvertCanvasTo420Swscale(benchmark::State& state) {
  SwsContext* converter =
      sws_getContext(CanvasWidth, CanvasHeight, AV_PIX_FMT_BGR0, CanvasWidth, CanvasHeight, AV_PIX_FMT_YUV420P,
                     SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(converter, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  CanvasAndPicture frames;
  for (auto _ : state) {
    sws_scale(converter, frames.canvas->data, frames.canvas->linesize, 0, CanvasHeight, frames.picture->data,
              frames.picture->linesize);
    benchmark::ClobberMemory();
  }
  sws_freeContext(converter);
}
BENCHMARK(BM_ConvertCanvasTo420Swscale);

void BM_ConvertCanvasTo420(benchmark::State& state) {
  CanvasAndPicture frames;
  const AVFrame* picture = frames.picture;
  const host::Yuv420Planes planes{picture->data[0],     picture->data[1],     picture->data[2],
                                  picture->linesize[0], picture->linesize[1], picture->linesize[2]};
  for (auto _ : state) {
    host::ConvertTo420(reinterpret_cast<const uint32_t*>(frames.canvas->data[0]), frames.canvas->linesize[0] / 4,
                       CanvasWidth, CanvasHeight, planes, 0, CanvasHeight / 2);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertCanvasTo420);

}  // namespace
