// The full-quality mix of a module, made on a thread of its own ahead of the
// show's thread. The recorder in virtual time needs every sample, but only
// the player's ticks (rows, tempo, sync rows) decide what the show sees: the
// show's thread plays the module quietly, which costs little and moves
// through the song exactly as the full player does, and takes the samples of
// each tick from here, where a second player of the same module, tick for
// tick in step with the quiet one, has mixed them.
//
// Between the two threads lies a ring of one second of audio: the mixing
// thread fills it and rests once it is full until half of it has been taken;
// the show's thread waits only when the mix has not yet reached the samples
// it asks for. Nothing is allocated after construction but the second
// player, once per module played.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/module_player.h"

namespace kit {

class MixAhead {
 public:
  explicit MixAhead(const PlayerFormat& format);
  ~MixAhead() { Stop(); }
  MixAhead(const MixAhead&) = delete;
  MixAhead& operator=(const MixAhead&) = delete;

  // Mixes `module` from its start on the mixing thread, after any earlier
  // mix has been stopped. The module must outlive the mix (Stop).
  void Start(const LoadedModule& module);
  // Ends the mixing thread and drops what it mixed ahead.
  void Stop();
  // The next `bytes` bytes of the mix, waiting until they are mixed; silence
  // for any the player never mixed (it stopped, or could not start).
  void Take(uint8_t* out, size_t bytes);

 private:
  void Mix(const LoadedModule& module);
  // False once the mix is being stopped.
  bool Put(const uint8_t* audio, size_t bytes);
  void EndOfTheMix();

  const PlayerFormat format_;
  std::vector<uint8_t> ring_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable mixed_;  // for the show's thread
  std::condition_variable taken_;  // for the mixing thread
  size_t head_ = 0;                // the oldest byte not yet taken
  size_t count_ = 0;
  bool ended_ = false;  // the player mixes no more
  bool stopping_ = false;
  bool mixerWaits_ = false;
  bool takerWaits_ = false;
};

}  // namespace kit
