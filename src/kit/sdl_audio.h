// SDL2 audio output behind a small owner: one open playback device, closed on
// every exit path. SDL's audio subsystem, started by the first device list or
// open, runs until StopSdlAudio: stopping it joins SDL's device watcher, which
// sleeps a tenth of a second at a time, so a list or an open that finds no
// device on the way to the first frame leaves it running.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// The names of SDL's playback devices.
std::vector<std::string> SdlOutputDeviceNames();

// Stops SDL's audio subsystem, when no device is open any more.
void StopSdlAudio();

class SdlAudioOutput {
 public:
  using Fill = void (*)(void* user, uint8_t* stream, int bytes);

  // Opens the named playback device (empty name: SDL's default device) in
  // exactly the asked format, paused. nullptr with `failure` set (SDL's
  // reason) when it cannot be opened.
  static std::unique_ptr<SdlAudioOutput> Open(const std::string& deviceName, int rate, int channels, bool eightBit,
                                              Fill fill, void* user, std::string& failure);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Whether Open would have opened this device for these arguments.
  bool Serves(const std::string& deviceName, int rate, int channels, bool eightBit) const {
    return deviceName == deviceName_ && rate == rate_ && channels == channels_ && eightBit == eightBit_;
  }
  void Resume();
  void Pause();
  int BufferFrames() const { return bufferFrames_; }
  const std::string& DeviceName() const { return deviceName_; }

 private:
  SdlAudioOutput() = default;

  SDL_AudioDeviceID device_ = 0;
  int bufferFrames_ = 0;
  std::string deviceName_;
  int rate_ = 0;
  int channels_ = 0;
  bool eightBit_ = false;
};

}  // namespace kit
