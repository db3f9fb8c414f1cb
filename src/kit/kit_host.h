// How a host configures the sound kit before the show runs, and how the
// offline host receives the music mixed in virtual time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kit {

enum class DeviceChoice {
  Autodetect,  // SDL's default output device, falling back to the silent device
  SdlDevice,   // the SDL output device named in `sdlDeviceName`
  Silent,      // plays the module with no output, at the music's tick rate
};

// Receives the mono mix in step with virtual time (the offline host's WAV writer).
class AudioRecorder {
 public:
  virtual ~AudioRecorder() = default;
  virtual void WriteSamples(const int16_t* mono, size_t count) = 0;
};

struct HostSettings {
  bool showSetupScreen = true;  // the real-time show asks on the terminal; the recorder never does
  DeviceChoice device = DeviceChoice::Autodetect;
  std::string sdlDeviceName;
  int mixingRate = 44100;
  bool sixteenBit = true;
  bool stereo = false;  // the show forces mono whatever is chosen
  // When set, the kit mixes for this recorder in virtual time instead of
  // opening an audio device (unless `device` is Silent).
  AudioRecorder* recorder = nullptr;
};

void SetHostSettings(const HostSettings& settings);

// Whether the user asked the setup screen to pace presents to the display.
bool PacePresentsToDisplay();

// Everything back to the state before the first KitSetDefaults (repeated runs in one process).
void ResetKit();

}  // namespace kit
