// data.dt2 as the kit loads it, then played from its start as the kit plays
// it, every row's sync channel cell through the sync rule, for a bounded
// number of player ticks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/module_player.h"
#include "kit/sync_cues.h"

namespace {
// A few minutes of music at the usual tempo, in ticks of the player.
constexpr int MostTicks = 6000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::unique_ptr<kit::LoadedModule> module;
  if (kit::LoadedModule::Load(bytes, size, module) != 0) return 0;
  std::unique_ptr<kit::ModulePlayer> player = kit::ModulePlayer::Start(*module, {8000, 1, true});
  if (!player) return 0;
  kit::PlayedTick tick;
  for (int i = 0; i < MostTicks && player->PlayTick(tick) && tick.loopCount == 0; ++i) {
  }
  return 0;
}
