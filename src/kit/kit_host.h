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
  // Keeps the SDL device open (paused) from KitClose to the next KitInit in
  // this process, which takes it again when it asks for the same device and
  // format: a host that runs the show again and again need not wait for a
  // device to close and open. ReleaseKeptDevice closes it.
  bool keepDevice = false;
};

void SetHostSettings(const HostSettings& settings);

// The settings that start the kit again as it runs now (the device, rate
// and mode the setup screen chose), without the setup screen: a host that
// runs the show once more in the same process passes them on.
HostSettings SettingsOfThisRun();

// Fast-forward, for a host that brings the show to a moment in virtual time
// before it plays on in real time. While on, the SDL device is held paused
// and each timer tick mixes its share of the mixing rate, as for a recorder,
// into nothing, its sync rows due at once; the player renders at its
// cheapest (nearest-neighbour samples at volume 0), which moves it through
// the song exactly as at full quality. Off again, the device plays on from
// the mix's position; the rest of the player tick then being rendered (at
// most one, 2.5 / BPM s) is heard silent. Set before KitInit or at any time
// on the show's thread; ResetKit turns it off.
void SetFastForward(bool on);
// Closes the device KitClose kept (HostSettings::keepDevice); ResetKit does not.
void ReleaseKeptDevice();

// Holds the SDL device where it is, or lets it play on.
void SetOutputPaused(bool paused);

// Everything back to the state before the first KitSetDefaults, the host
// settings included (repeated runs in one process).
void ResetKit();

// What KitInit started, for hosts and tests.
enum class ActiveOutput {
  None,       // the kit is not initialised
  Silent,     // the silent device
  SdlDevice,  // an SDL playback device (`deviceName`, empty for SDL's default)
  Recorder,   // mixing in virtual time for HostSettings::recorder
};

struct KitStatus {
  ActiveOutput output = ActiveOutput::None;
  std::string deviceName;
  int mixingRate = 0;
  uint32_t outputMode = 0;  // the output-mode word KitInit used
};
KitStatus CurrentKitStatus();

}  // namespace kit
