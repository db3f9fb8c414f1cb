#include "kit/sync_cues.h"

#include "kit/module_player.h"

namespace kit {
namespace {

// The cue sheet needs no audible mix; the lowest rate keeps the walk cheap.
constexpr PlayerFormat WalkFormat{8000, 1, true};
constexpr double SecondsPerTickAtOneBpm = 2.5;

}  // namespace

int ListSyncCues(const uint8_t* module, size_t size, std::vector<SyncCue>& cues) {
  cues.clear();
  std::unique_ptr<LoadedModule> loaded;
  if (int error = LoadedModule::Load(module, size, loaded); error != 0) return error;
  std::unique_ptr<ModulePlayer> player = ModulePlayer::Start(*loaded, WalkFormat);
  if (!player) return 15;

  double seconds = 0;
  PlayedTick tick;
  while (player->PlayTick(tick) && tick.loopCount == 0) {
    if (tick.sync) cues.push_back({tick.order, tick.row, seconds, tick.sync->command, tick.sync->parameter});
    seconds += SecondsPerTickAtOneBpm / tick.bpm;
  }
  return 0;
}

}  // namespace kit
