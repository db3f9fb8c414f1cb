/*
 * Cuts ticks into buffers of the requested size and remembers where each sync row began. Mix
 * queues those rows by stream position, and TakeDue hands them out once playback has passed them.
 */
#include "kit/stream_mixer.h"

#include <algorithm>
#include <cstring>

namespace kit {

void StreamMixer::SetPlayer(ModulePlayer* player, size_t bytesPerFrame, MixAhead* mixAhead) {
  player_ = player;
  mixAhead_ = mixAhead;
  bytesPerFrame_ = bytesPerFrame;
  // An empty tick makes the next Mix ask for a new one at once; the position runs on across
  // players.
  tick_ = PlayedTick{};
  tickFramesUsed_ = 0;
  queueCount_ = 0;
}

void StreamMixer::Mix(uint8_t* out, size_t frames) {
  while (frames > 0) {
    // With 882-frame ticks, a request for 1024 takes 882 frames and then 142, leaving 740 for the
    // next call.
    if (tickFramesUsed_ == tick_.frames) {
      if (!player_ || !player_->PlayTick(tick_)) {
        std::memset(out, 0, frames * bytesPerFrame_);
        position_ += static_cast<int64_t>(frames);
        return;
      }
      tickFramesUsed_ = 0;
      if (tick_.sync) Queue({position_, *tick_.sync});
    }
    const size_t count = std::min(frames, tick_.frames - tickFramesUsed_);
    if (mixAhead_)
      mixAhead_->Take(out, count * bytesPerFrame_);
    else
      std::memcpy(out, tick_.audio + tickFramesUsed_ * bytesPerFrame_, count * bytesPerFrame_);
    tickFramesUsed_ += count;
    position_ += static_cast<int64_t>(count);
    out += count * bytesPerFrame_;
    frames -= count;
  }
}

void StreamMixer::Queue(const SyncRow& row) {
  if (queueCount_ == QueueSize) {  // the oldest row would be overwritten in the slot anyway
    queueHead_ = (queueHead_ + 1) % QueueSize;
    --queueCount_;
  }
  queue_[(queueHead_ + queueCount_) % QueueSize] = row;
  ++queueCount_;
}

std::optional<SyncCommandEvent> StreamMixer::TakeDue(int64_t position) {
  std::optional<SyncCommandEvent> due;
  // Rows are queued in rising position, so the first one not yet due ends the search. A row at 882
  // is due from 883 on.
  while (queueCount_ > 0 && queue_[queueHead_].position < position) {
    due = queue_[queueHead_].event;
    queueHead_ = (queueHead_ + 1) % QueueSize;
    --queueCount_;
  }
  return due;
}

}  // namespace kit
