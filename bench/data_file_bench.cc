// Loading data.dt1 as the show does at start-up: the file read, every block
// decoded and both 3D scenes built, against a 64,000-byte copy measured in
// the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "content/show_data_build.h"
#include "content/writers/data_file_writer.h"
#include "engine3d/scene.h"
#include "show/data_file.h"
#include "show/show_blocks.h"

namespace {

// The show's own data file, made once per run of the benchmark.
const std::filesystem::path& ShowDataPath() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() / "data_file_bench.dt1";
    const std::vector<uint8_t> bytes = content::WriteDataFile(content::BuildDataBlocks());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }();
  return path;
}

void BM_Copy64000(benchmark::State& state) {
  std::vector<uint8_t> from(64000, 0x5A), to(64000);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Copy64000);

void BM_LoadShowData(benchmark::State& state) {
  const std::string path = ShowDataPath().string();
  for (auto _ : state) {
    DataFile file;
    ShowBlocks blocks;
    FlightScene first;
    Scene second;
    if (!file.Open(path.c_str()) || !blocks.LoadAll(file, first, second).empty()) {
      state.SkipWithError("the show's data did not load");
      break;
    }
    benchmark::DoNotOptimize(blocks.Get(block::Q));
  }
}
BENCHMARK(BM_LoadShowData)->Unit(benchmark::kMillisecond);

}  // namespace
