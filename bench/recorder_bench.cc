// What the recorder adds per output frame outside the show's own drawing,
// against the reference frame of the same run (one table lookup per pixel
// and a 64,000-byte copy): the line of a frame without a picture, a PNG of a
// changing and of an unchanged frame, and the reading of data.dt1 (from the
// current folder, as the show reads it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/frame_buffer.h"
#include "display/video_mode.h"
#include "host/record/frame_recorder.h"
#include "image/png_writer.h"
#include "platform/machine.h"
#include "show/data_file.h"

namespace {

std::vector<uint8_t> Picture() {
  std::vector<uint8_t> pixels(FrameBytes);
  for (int32_t i = 0; i < FrameBytes; ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
  return pixels;
}

// A folder of its own for the files a benchmark writes, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() : path_(std::filesystem::temp_directory_path() / ("recorder_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

void BM_ReferenceFrame(benchmark::State& state) {
  const std::vector<uint8_t> source = Picture();
  std::vector<uint8_t> buffer(FrameBytes), screen(FrameBytes);
  uint8_t table[256];
  uint8_t shade = 0;
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i + shade);
    ++shade;
    benchmark::DoNotOptimize(table);
    for (int32_t i = 0; i < FrameBytes; ++i) buffer[i] = table[source[i]];
    std::memcpy(screen.data(), buffer.data(), FrameBytes);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReferenceFrame);

// The line of frames.jsonl for a mode 13h frame whose picture is not written.
void BM_FrameWithoutPicture(benchmark::State& state) {
  platform::ResetMachine();
  SetVideoMode(GraphicsMode13h);
  ScratchFolder folder;
  host::FrameRecorder recorder(folder.Path(), 0, 0);
  std::string error;
  if (!recorder.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  host::FrameState frame;
  for (auto _ : state) {
    frame.time += 1.0 / 70;
    ++frame.tick;
    recorder.Capture(frame);
  }
  recorder.Finish(error);
}
BENCHMARK(BM_FrameWithoutPicture);

// A frame's PNG: Arg 1, the rows change every frame; Arg 0, they stay.
void BM_PngFrame(benchmark::State& state) {
  std::vector<uint8_t> pixels = Picture();
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i / 3);
  ScratchFolder folder;
  image::PngEncoder encoder(image::FastCompression);
  std::string error;
  int64_t frame = 0;
  char name[32];
  for (auto _ : state) {
    if (state.range(0) != 0) {
      for (uint8_t& pixel : pixels) ++pixel;
    }
    // A new file each time, as the recorder writes them.
    host::FrameRecorder::PictureName(frame++, name);
    if (!encoder.WriteIndexed(folder.Path() + "/" + name, pixels.data(), ScreenWidth, ScreenHeight, palette, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
}
BENCHMARK(BM_PngFrame)->Arg(1)->Arg(0);

void BM_OpenDataFile(benchmark::State& state) {
  DataFile file;
  for (auto _ : state) {
    if (file.Open("data.dt1") == 0) {
      state.SkipWithError(("data.dt1 in the current folder: " + file.OpenFailure()).c_str());
      return;
    }
    file.Close();
  }
}
BENCHMARK(BM_OpenDataFile)->Unit(benchmark::kMillisecond);

}  // namespace
