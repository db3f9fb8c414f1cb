#include "kit/sdl_audio.h"

#include <dlfcn.h>

namespace kit {
namespace {

// ALSA's library writes lines of its own to the standard error stream when it
// finds no card. SDL loads it at run time; loading the same copy first lets
// the kit give it a handler that keeps quiet, and SDL's error says the rest.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static const bool quiet = [] {
    // Stays loaded for the life of the process, as SDL keeps it too.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return false;
    using SetHandler = int (*)(AlsaErrorHandler);
    const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set != nullptr && set(IgnoreAlsaError) == 0;
  }();
  static_cast<void>(quiet);
}

// About 23 ms of audio: short enough for the sync rows to land on their beat.
int BufferFramesFor(int rate) {
  int frames = 256;
  while (frames * 2 <= rate / 40) frames *= 2;
  return frames;
}

// Starts SDL's audio subsystem unless it runs already; it then runs until
// StopSdlAudio.
bool StartAudioSubsystem() {
  QuietAlsa();
  return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace

std::vector<std::string> SdlOutputDeviceNames() {
  std::vector<std::string> names;
  if (!StartAudioSubsystem()) return names;
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i)
    if (const char* name = SDL_GetAudioDeviceName(i, 0)) names.emplace_back(name);
  return names;
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(const std::string& deviceName, int rate, int channels,
                                                     bool eightBit, Fill fill, void* user, std::string& failure) {
  if (!StartAudioSubsystem()) {
    failure = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = eightBit ? AUDIO_S8 : AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(channels);
  wanted.samples = static_cast<Uint16>(BufferFramesFor(rate));
  wanted.callback = fill;
  wanted.userdata = user;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(deviceName.empty() ? nullptr : deviceName.c_str(), 0, &wanted, &obtained, 0);
  if (device == 0) {
    failure = SDL_GetError();
    return nullptr;
  }
  auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput);
  output->device_ = device;
  output->bufferFrames_ = obtained.samples;
  output->deviceName_ = deviceName;
  output->rate_ = rate;
  output->channels_ = channels;
  output->eightBit_ = eightBit;
  return output;
}

SdlAudioOutput::~SdlAudioOutput() { SDL_CloseAudioDevice(device_); }

void StopSdlAudio() {
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Resume() { SDL_PauseAudioDevice(device_, 0); }

void SdlAudioOutput::Pause() { SDL_PauseAudioDevice(device_, 1); }

}  // namespace kit
