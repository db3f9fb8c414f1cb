#include "kit/mix_ahead.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kit {

// A second of audio: half of it holds any tick several times over (a tick
// lasts 2.5 / BPM s, at most 2.5 / 32 s).
MixAhead::MixAhead(const PlayerFormat& format)
    : format_(format), ring_(static_cast<size_t>(format.rate) * format.BytesPerFrame()) {}

void MixAhead::Start(const LoadedModule& module) {
  Stop();
  thread_ = std::thread([this, &module] { Mix(module); });
}

void MixAhead::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  taken_.notify_one();
  thread_.join();
  head_ = 0;
  count_ = 0;
  ended_ = false;
  stopping_ = false;
}

// On the mixing thread: a player of the module's twin, at full quality, as
// long as it plays and the mix is wanted.
void MixAhead::Mix(const LoadedModule& module) {
  std::unique_ptr<LoadedModule> twin;
  std::unique_ptr<ModulePlayer> player;
  if (module.LoadTwin(twin) == 0) player = ModulePlayer::Start(*twin, format_);
  PlayedTick tick;
  while (player && player->PlayTick(tick) && Put(tick.audio, tick.frames * format_.BytesPerFrame())) {
  }
  EndOfTheMix();
}

bool MixAhead::Put(const uint8_t* audio, size_t bytes) {
  std::unique_lock lock(mutex_);
  mixerWaits_ = true;
  taken_.wait(lock, [&] { return stopping_ || count_ + bytes <= ring_.size(); });
  mixerWaits_ = false;
  if (stopping_) return false;
  const size_t tail = (head_ + count_) % ring_.size();
  const size_t first = std::min(bytes, ring_.size() - tail);
  std::memcpy(ring_.data() + tail, audio, first);
  std::memcpy(ring_.data(), audio + first, bytes - first);
  count_ += bytes;
  const bool wake = takerWaits_;
  lock.unlock();
  if (wake) mixed_.notify_one();
  return true;
}

void MixAhead::EndOfTheMix() {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  mixed_.notify_one();
}

void MixAhead::Take(uint8_t* out, size_t bytes) {
  std::unique_lock lock(mutex_);
  takerWaits_ = true;
  mixed_.wait(lock, [&] { return ended_ || count_ >= bytes; });
  takerWaits_ = false;
  const size_t mixed = std::min(bytes, count_);
  const size_t first = std::min(mixed, ring_.size() - head_);
  std::memcpy(out, ring_.data() + head_, first);
  std::memcpy(out + first, ring_.data(), mixed - first);
  std::memset(out + mixed, 0, bytes - mixed);
  head_ = (head_ + mixed) % ring_.size();
  count_ -= mixed;
  const bool wake = mixerWaits_ && count_ <= ring_.size() / 2;
  lock.unlock();
  if (wake) taken_.notify_one();
}

}  // namespace kit
