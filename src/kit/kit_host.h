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
  // opening an audio device (unless `device` is Silent): on every kit tick
  // from KitInit to KitClose it hands over that tick's share of the mixing
  // rate (silence while no module plays), so sample n of the recording lies
  // n / mixingRate seconds after KitInit. With Silent nothing is handed over.
  AudioRecorder* recorder = nullptr;
  // Asked while the setup screen waits for a key, after any signal: true
  // ends the screen as Esc does (the host has caught a stop signal).
  bool (*stopRequested)() = nullptr;
};

void SetHostSettings(const HostSettings& settings);

// Whether the user asked the setup screen to pace presents to the display.
bool PacePresentsToDisplay();

// Everything back to the state before the first KitSetDefaults, the host
// settings included (repeated runs in one process).
void ResetKit();

// What KitInit started, for hosts and tests.
enum class ActiveOutput {
  None,      // the kit is not initialised
  Silent,    // the silent device
  SdlDevice, // an SDL playback device (`deviceName`, empty for SDL's default)
  Recorder,  // mixing in virtual time for HostSettings::recorder
};

struct KitStatus {
  ActiveOutput output = ActiveOutput::None;
  std::string deviceName;
  int mixingRate = 0;
  uint32_t outputMode = 0;  // the output-mode word KitInit used
};
KitStatus CurrentKitStatus();

}  // namespace kit
