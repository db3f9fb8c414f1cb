/*
 * Plays a module through once without sound and lists its sync commands with their times. Both
 * entry points load a module and leave the timing to WalkSyncCues, which adds up tick lengths
 * instead of counting audio frames.
 */
#include "kit/sync_cues.h"

#include "kit/kit.h"
#include "kit/module_player.h"

namespace kit {
namespace {

// The cue sheet needs no audible mix; the lowest rate and the quiet player
// keep the walk cheap.
constexpr PlayerFormat WalkFormat{8000, 1, true};
// At 125 bpm a tick lasts 2.5 / 125 = 0.02 s.
constexpr double SecondsPerTickAtOneBpm = 2.5;

}  // namespace

int ListSyncCues(const uint8_t* module, size_t size, std::vector<SyncCue>& cues) {
  cues.clear();
  std::unique_ptr<LoadedModule> loaded;
  if (int error = LoadedModule::Load(module, size, loaded); error != 0) return error;
  return WalkSyncCues(*loaded, cues) ? 0 : KitErrorInvalidModule;
}

int SummariseModuleFile(const char* fileName, ModuleFileSummary& summary, std::string& detail) {
  std::unique_ptr<LoadedModule> module;
  if (int error = LoadModuleFile(fileName, module, detail); error != 0) return error;
  const std::optional<double> seconds = WalkSyncCues(*module, summary.cues);
  if (!seconds) return KitErrorInvalidModule;
  summary.channels = module->ChannelCount();
  summary.patterns = module->PatternCount();
  summary.seconds = *seconds;
  return 0;
}

std::optional<double> WalkSyncCues(LoadedModule& module, std::vector<SyncCue>& cues) {
  cues.clear();
  std::unique_ptr<ModulePlayer> player = ModulePlayer::Start(module, WalkFormat);
  if (!player) return std::nullopt;
  player->SetQuiet(true);
  double seconds = 0;
  PlayedTick tick;
  // The tick that reports the loop is neither listed nor timed, so the restart adds no cues. A cue
  // is stamped before its own tick's length is added, which gives the row's start.
  while (player->PlayTick(tick) && tick.loopCount == 0) {
    if (tick.sync) cues.push_back({tick.order, tick.row, seconds, tick.sync->command, tick.sync->parameter});
    seconds += SecondsPerTickAtOneBpm / tick.bpm;
  }
  return seconds;
}

}  // namespace kit
