// The kit's output stream: the player's ticks cut into buffers of whatever
// size the audio device or the virtual clock asks for, silence while no
// module plays, and the stream position of the first frame of every sync row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "kit/mix_ahead.h"
#include "kit/module_player.h"

namespace kit {

class StreamMixer {
 public:
  // Mixes `player` from now on (nullptr: silence). `bytesPerFrame` is the
  // stream's frame size, the player's when there is one. With `mixAhead`
  // the player is quiet and only times the stream: the samples of its ticks
  // are taken from the mix made ahead.
  void SetPlayer(ModulePlayer* player, size_t bytesPerFrame, MixAhead* mixAhead = nullptr);
  // Appends `frames` frames of the stream to `out`.
  void Mix(uint8_t* out, size_t frames);
  // Frames mixed since the stream began.
  int64_t Position() const { return position_; }
  // The sync command of the latest row whose first frame lies before
  // `position`; earlier ones are dropped (the kit holds one pending command).
  std::optional<SyncCommandEvent> TakeDue(int64_t position);

 private:
  struct SyncRow {
    int64_t position;
    SyncCommandEvent event;
  };
  static constexpr size_t QueueSize = 256;

  void Queue(const SyncRow& row);

  ModulePlayer* player_ = nullptr;
  MixAhead* mixAhead_ = nullptr;
  size_t bytesPerFrame_ = 2;
  PlayedTick tick_;
  size_t tickFramesUsed_ = 0;
  int64_t position_ = 0;
  std::array<SyncRow, QueueSize> queue_{};
  size_t queueHead_ = 0;
  size_t queueCount_ = 0;
};

}  // namespace kit
