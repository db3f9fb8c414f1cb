// The player's cost per second of music: 44,100 Hz, mono, 16-bit, spline
// interpolation, fourteen channels sounding. The time of one iteration is the
// ratio to real time; "music_per_second" is its inverse.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/song/xm_module.h"
#include "kit/module_player.h"
#include "kit/sync_cues.h"

namespace {

constexpr int Rate = 44100;

// Fourteen channels, each with a looped tone at a different pitch, retriggered every 8 rows.
std::vector<uint8_t> BusyModule() {
  content::XmModule module;
  module.channels = 14;
  module.orders = {0};
  module.patterns.push_back(module.EmptyPattern(64));
  content::XmInstrument instrument;
  content::XmSample sample;
  for (int i = 0; i < 256; ++i) sample.frames.push_back(static_cast<int16_t>((i * 97 % 256) - 128));
  sample.loop = content::XmLoop::Forward;
  sample.loopLength = 256;
  sample.volume = 40;
  instrument.samples.push_back(sample);
  module.instruments.push_back(instrument);
  for (int row = 0; row < 64; row += 8)
    for (int ch = 0; ch < 14; ++ch)
      module.patterns[0].At(row, ch, 14) = {static_cast<uint8_t>(30 + ch * 3), 1, 0, 0, 0};
  return content::WriteXm(module);
}

void BM_PlayerSecondOfMusic(benchmark::State& state) {
  const std::vector<uint8_t> bytes = BusyModule();
  std::unique_ptr<kit::LoadedModule> module;
  if (kit::LoadedModule::Load(bytes.data(), bytes.size(), module) != 0) {
    state.SkipWithError("module did not load");
    return;
  }
  std::unique_ptr<kit::ModulePlayer> player = kit::ModulePlayer::Start(*module, {Rate, 1, false});
  kit::PlayedTick tick;
  for (auto _ : state) {
    size_t frames = 0;
    while (frames < Rate && player->PlayTick(tick)) frames += tick.frames;
    benchmark::DoNotOptimize(tick.audio);
  }
  state.counters["music_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerSecondOfMusic)->Unit(benchmark::kMillisecond);

// One second of the show's own song (data.dt2 in the current folder), mono
// 16-bit at the recorder's 44,100 Hz and at the silent device's 8,000 Hz,
// which renders only to move the player on; and the quiet player at 44,100
// Hz, which gives the recorder's ticks and sync rows while the mix is made
// on another thread.
void PlaySecondsOfTheSong(benchmark::State& state, bool quiet) {
  std::unique_ptr<kit::LoadedModule> module;
  std::string detail;
  if (kit::LoadModuleFile("data.dt2", module, detail) != 0) {
    state.SkipWithError(("no song in data.dt2 in the current folder " + detail).c_str());
    return;
  }
  const int rate = static_cast<int>(state.range(0));
  std::unique_ptr<kit::ModulePlayer> player = kit::ModulePlayer::Start(*module, {rate, 1, false});
  player->SetQuiet(quiet);
  kit::PlayedTick tick;
  for (auto _ : state) {
    size_t frames = 0;
    while (frames < static_cast<size_t>(rate) && player->PlayTick(tick)) frames += tick.frames;
    benchmark::DoNotOptimize(tick.audio);
  }
}
void BM_PlayerSecondOfTheSong(benchmark::State& state) { PlaySecondsOfTheSong(state, false); }
BENCHMARK(BM_PlayerSecondOfTheSong)->Arg(Rate)->Arg(8000)->Unit(benchmark::kMicrosecond);
void BM_QuietPlayerSecondOfTheSong(benchmark::State& state) { PlaySecondsOfTheSong(state, true); }
BENCHMARK(BM_QuietPlayerSecondOfTheSong)->Arg(Rate)->Unit(benchmark::kMicrosecond);

// The walk through the whole song for its cue sheet (data.dt2 in the current
// folder), as the window's first scene seek, the check and the recorder's
// progress make it: against a second of the song at 8,000 Hz above.
void BM_WalkTheSongsCueSheet(benchmark::State& state) {
  std::unique_ptr<kit::LoadedModule> module;
  std::string detail;
  if (kit::LoadModuleFile("data.dt2", module, detail) != 0) {
    state.SkipWithError(("no song in data.dt2 in the current folder " + detail).c_str());
    return;
  }
  std::vector<kit::SyncCue> cues;
  for (auto _ : state) benchmark::DoNotOptimize(kit::WalkSyncCues(*module, cues));
}
BENCHMARK(BM_WalkTheSongsCueSheet)->Unit(benchmark::kMillisecond);

}  // namespace
