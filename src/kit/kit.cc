// The sound kit: configuration, the output (an SDL playback device, the
// silent device, or the recorder in virtual time), the player and the kit's
// own handler on the timer interrupt.
//
// Time: while the kit mixes in software its timer runs at 1,193,180 / 11,931
// Hz; on the silent device it runs at the music's tick rate (BPM x 2/5 Hz,
// 50 Hz before the music plays) and advances the player one tick per timer
// tick. It passes control to the handler it found on the vector about 18.2
// times per second, as the BIOS clock expects.
//
// Sync rows: a row's command becomes pending when its first frame is heard.
// In virtual time that is the timer tick that mixes the frame; with an SDL
// device it is when the device has played up to it, estimated from the
// frames handed to SDL, the time of the last callback and the device latency.
#include "kit/kit.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/kit_host.h"
#include "kit/kit_settings.h"
#include "kit/mix_ahead.h"
#include "kit/module_player.h"
#include "kit/sdl_audio.h"
#include "kit/setup_screen.h"
#include "kit/stream_mixer.h"
#include "platform/pc.h"

struct KitModule {
  std::unique_ptr<kit::LoadedModule> loaded;
};

namespace kit {
namespace {

constexpr uint32_t MixingTimerDivisor = 11931;
constexpr double MixingTimerRate = platform::TimerInputHz / MixingTimerDivisor;
constexpr double SilentRateWithoutMusic = 50.0;
constexpr double TicksPerSecondPerBpm = 2.0 / 5.0;
constexpr double BiosTimerPeriodCounts = 65536.0;  // the BIOS clock's divisor: 18.2 Hz
// Frames between a callback's first frame and the moment it is heard: the
// buffer SDL is still playing and one more in the device.
constexpr int DeviceLatencyBuffers = 2;

constexpr int ErrorUndefined = 1;
constexpr int ErrorHardwareFailure = 21;
constexpr int ErrorInvalidArguments = 22;

constexpr char FatalErrorPrefix[] = "MIDAS Error: ";
constexpr char FatalCloseErrorPrefix[] = "FATAL MIDAS uninitialization failure: ";

uint32_t ModeWordOf(const KitChoice& choice) {
  return (choice.stereo ? KitOutputStereo : KitOutputMono) | (choice.sixteenBit ? KitOutput16Bit : KitOutput8Bit);
}

KitChoice ChoiceOf(const HostSettings& host) {
  KitChoice choice;
  choice.device = host.device;
  choice.sdlDeviceName = host.sdlDeviceName;
  choice.mixingRate = host.mixingRate;
  choice.sixteenBit = host.sixteenBit;
  choice.stereo = host.stereo;
  return choice;
}

struct Kit {
  HostSettings host;
  KitChoice config = ChoiceOf(host);
  uint32_t outputMode = ModeWordOf(config);
  void (*fatalCleanup)() = nullptr;
  std::string loadFailureDetail;

  bool initialised = false;
  ActiveOutput output = ActiveOutput::None;
  ActiveOutput lastOutput = ActiveOutput::None;  // what the last KitClose closed
  PlayerFormat format;
  platform::InterruptHandler previousHandler;
  double rateBeforeInit = 0;
  double countsSinceChain = 0;
  std::unique_ptr<SdlAudioOutput> sdl;
  std::unique_ptr<SdlAudioOutput> keptDevice;  // paused between two runs

  // Shared by the audio callback and the timer handler.
  std::mutex audio;
  StreamMixer mixer;
  std::unique_ptr<ModulePlayer> player;
  std::unique_ptr<MixAhead> mixAhead;  // the recorder's samples, while `player` only times them
  KitModule* playing = nullptr;
  int silentBpm = 0;
  int64_t callbackStart = 0;
  size_t callbackFrames = 0;
  std::chrono::steady_clock::time_point callbackTime;
  bool callbackSeen = false;
  int64_t heardPosition = 0;

  // Virtual time: the recorder, or fast-forward on an SDL device.
  bool fastForward = false;
  int64_t recorderTicks = 0;
  std::vector<uint8_t> tickMix;
  std::vector<int16_t> tickSamples;
};

Kit& TheKit() {
  static Kit kit;
  return kit;
}

// The one pending command, shared by the timer handler, the audio callback
// and the show's sync timer.
class PendingSlot {
 public:
  void Post(int32_t command, int32_t parameter) {
    std::lock_guard lock(mutex_);
    full_ = true;
    command_ = command;
    parameter_ = parameter;
  }
  bool Take(int32_t& command, int32_t& parameter) {
    std::lock_guard lock(mutex_);
    if (!full_) return false;
    full_ = false;
    command = command_;
    parameter = parameter_;
    return true;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    full_ = false;
  }

 private:
  std::mutex mutex_;
  bool full_ = false;
  int32_t command_ = 0, parameter_ = 0;
};
PendingSlot PendingSync;

void Post(const SyncCommandEvent& event) { KitPostSyncCommand(event.command, event.parameter); }

// ---- Timer handler -------------------------------------------------------------

void PlaySilentTick(Kit& kit) {
  if (!kit.player) return;
  PlayedTick tick;
  if (!kit.player->PlayTick(tick)) return;
  if (tick.sync) Post(*tick.sync);
  if (tick.bpm != kit.silentBpm) {
    kit.silentBpm = tick.bpm;
    platform::SetTimerRate(tick.bpm * TicksPerSecondPerBpm);
  }
}

// Mixes this tick's share of the mixing rate into tickMix, the fraction
// carried from tick to tick, and posts the sync rows it started.
size_t MixTickShare(Kit& kit) {
  const auto dueBy = [&kit](int64_t ticks) {
    return ticks * kit.format.rate * MixingTimerDivisor / static_cast<int64_t>(platform::TimerInputHz);
  };
  ++kit.recorderTicks;
  const size_t frames = static_cast<size_t>(dueBy(kit.recorderTicks) - dueBy(kit.recorderTicks - 1));
  kit.mixer.Mix(kit.tickMix.data(), frames);
  if (auto event = kit.mixer.TakeDue(kit.mixer.Position())) Post(*event);
  return frames;
}

void MixRecorderTick(Kit& kit) {
  const size_t frames = MixTickShare(kit);
  if (kit.format.eightBit) {
    for (size_t i = 0; i < frames; ++i)
      kit.tickSamples[i] = static_cast<int16_t>(static_cast<int8_t>(kit.tickMix[i]) * 256);
  } else {
    for (size_t i = 0; i < frames; ++i)
      kit.tickSamples[i] = static_cast<int16_t>(kit.tickMix[2 * i] | (kit.tickMix[2 * i + 1] << 8));
  }
  kit.host.recorder->WriteSamples(kit.tickSamples.data(), frames);
}

void ReleaseHeardRows(Kit& kit) {
  if (!kit.callbackSeen) return;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - kit.callbackTime).count();
  const int64_t latency = static_cast<int64_t>(DeviceLatencyBuffers) * kit.sdl->BufferFrames();
  int64_t heard = kit.callbackStart - latency + static_cast<int64_t>(elapsed * kit.format.rate);
  heard = std::min(heard, kit.callbackStart + static_cast<int64_t>(kit.callbackFrames));
  kit.heardPosition = std::max(kit.heardPosition, heard);
  if (auto event = kit.mixer.TakeDue(kit.heardPosition)) Post(*event);
}

void ChainWhenDue(Kit& kit) {
  kit.countsSinceChain += platform::TimerInputHz / platform::TimerRate();
  if (kit.countsSinceChain < BiosTimerPeriodCounts) return;
  kit.countsSinceChain -= BiosTimerPeriodCounts;
  platform::CallHandler(kit.previousHandler);
}

void KitTimerHandler() {
  Kit& kit = TheKit();
  {
    std::lock_guard lock(kit.audio);
    switch (kit.output) {
      case ActiveOutput::Silent: PlaySilentTick(kit); break;
      case ActiveOutput::Recorder: MixRecorderTick(kit); break;
      case ActiveOutput::SdlDevice:
        if (kit.fastForward)
          MixTickShare(kit);
        else
          ReleaseHeardRows(kit);
        break;
      case ActiveOutput::None: break;
    }
  }
  ChainWhenDue(kit);
}

void FillAudio(void* user, uint8_t* stream, int bytes) {
  Kit& kit = *static_cast<Kit*>(user);
  std::lock_guard lock(kit.audio);
  const size_t frames = static_cast<size_t>(bytes) / kit.format.BytesPerFrame();
  kit.callbackStart = kit.mixer.Position();
  kit.mixer.Mix(stream, frames);
  kit.callbackFrames = frames;
  kit.callbackTime = std::chrono::steady_clock::now();
  kit.callbackSeen = true;
}

// ---- Life cycle ----------------------------------------------------------------

void StopPlaying(Kit& kit) {
  std::lock_guard lock(kit.audio);
  kit.mixer.SetPlayer(nullptr, kit.format.BytesPerFrame());
  if (kit.mixAhead) kit.mixAhead->Stop();
  kit.player.reset();
  kit.playing = nullptr;
  PendingSync.Clear();
  if (kit.output == ActiveOutput::Silent) {
    kit.silentBpm = 0;
    platform::SetTimerRate(SilentRateWithoutMusic);
  }
}

// The handler leaves the vector first, so nothing of the output is in use
// when it closes.
void CloseKit(Kit& kit) {
  if (!kit.initialised) return;
  StopPlaying(kit);
  kit.mixAhead.reset();
  {
    std::lock_guard lock(platform::InterruptLock());
    platform::SetVector(platform::TimerVector, kit.previousHandler);
    platform::SetTimerRate(kit.rateBeforeInit);
    kit.lastOutput = kit.output;
    kit.output = ActiveOutput::None;
  }
  if (kit.sdl && kit.host.keepDevice) {
    kit.sdl->Pause();
    kit.keptDevice = std::move(kit.sdl);
  }
  kit.sdl.reset();
  if (!kit.keptDevice) StopSdlAudio();
  kit.initialised = false;
  kit.callbackSeen = false;
}

[[noreturn]] void Fatal(const char* prefix, int error) {
  Kit& kit = TheKit();
  CloseKit(kit);
  if (kit.fatalCleanup) kit.fatalCleanup();
  std::fprintf(stderr, "%s%s\n", prefix, KitErrorMessage(error));
  std::fflush(nullptr);
  std::_Exit(255);
}

PlayerFormat FormatOf(const Kit& kit, ActiveOutput output) {
  PlayerFormat format;
  format.rate = kit.config.mixingRate;
  const uint32_t mode = kit.outputMode;
  format.eightBit = (mode & KitOutput8Bit) && !(mode & KitOutput16Bit);
  const bool stereo = (mode & KitOutputStereo) && !(mode & KitOutputMono);
  format.channels = stereo && output == ActiveOutput::SdlDevice ? 2 : 1;
  if (output == ActiveOutput::Silent) format = PlayerFormat{8000, 1, true};  // heard by nobody
  return format;
}

// Autodetect found no device: the show plays on without sound, and says so.
void FallBackToSilence(Kit& kit, const std::string& reason) {
  std::fprintf(stderr, "show: no sound device (%s): playing without sound\n", reason.c_str());
  kit.output = ActiveOutput::Silent;
}

// Opens what the configuration asks for; the silent device is always found.
void OpenOutput(Kit& kit) {
  const DeviceChoice device = kit.config.device;
  if (device == DeviceChoice::Silent) {
    kit.output = ActiveOutput::Silent;
  } else if (kit.host.recorder) {
    kit.output = ActiveOutput::Recorder;
  } else {
    const PlayerFormat format = FormatOf(kit, ActiveOutput::SdlDevice);
    const std::string name = device == DeviceChoice::SdlDevice ? kit.config.sdlDeviceName : std::string();
    std::string failure;
    if (kit.keptDevice && kit.keptDevice->Serves(name, format.rate, format.channels, format.eightBit)) {
      kit.sdl = std::move(kit.keptDevice);
    } else {
      kit.keptDevice.reset();
      kit.sdl = SdlAudioOutput::Open(name, format.rate, format.channels, format.eightBit, FillAudio, &kit, failure);
    }
    if (kit.sdl)
      kit.output = ActiveOutput::SdlDevice;
    else if (device == DeviceChoice::SdlDevice)
      Fatal(FatalErrorPrefix, ErrorHardwareFailure);
    else
      FallBackToSilence(kit, failure);
  }
  kit.format = FormatOf(kit, kit.output);
}

int ModuleBpm(const LoadedModule& module) {
  xmp_module_info info;
  xmp_get_module_info(module.Context(), &info);
  return info.mod->bpm;
}

}  // namespace

void SetHostSettings(const HostSettings& settings) { TheKit().host = settings; }

HostSettings SettingsOfThisRun() {
  const Kit& kit = TheKit();
  HostSettings settings = kit.host;
  settings.showSetupScreen = false;
  settings.device = kit.config.device;
  settings.sdlDeviceName = kit.config.sdlDeviceName;
  settings.mixingRate = kit.config.mixingRate;
  settings.sixteenBit = kit.config.sixteenBit;
  settings.stereo = kit.config.stereo;
  // A run that fell back to silence (and said so) starts silent again.
  if (kit.lastOutput == ActiveOutput::Silent) settings.device = DeviceChoice::Silent;
  return settings;
}

void SetFastForward(bool on) {
  Kit& kit = TheKit();
  // The device is paused outside the audio lock: its callback takes that
  // lock while SDL holds the device's own.
  if (on && kit.sdl) kit.sdl->Pause();
  {
    std::lock_guard lock(kit.audio);
    kit.fastForward = on;
    if (kit.player) kit.player->SetQuiet(on);
    kit.heardPosition = kit.mixer.Position();
    kit.callbackSeen = false;
  }
  if (!on && kit.sdl && kit.initialised) kit.sdl->Resume();
}

void ReleaseKeptDevice() {
  TheKit().keptDevice.reset();
  StopSdlAudio();
}

void SetOutputPaused(bool paused) {
  Kit& kit = TheKit();
  if (!kit.sdl) return;
  if (paused) {
    kit.sdl->Pause();
    return;
  }
  {
    std::lock_guard lock(kit.audio);
    kit.callbackSeen = false;  // the time since the last callback was not heard
  }
  if (!kit.fastForward) kit.sdl->Resume();
}

void ResetKit() {
  Kit& kit = TheKit();
  CloseKit(kit);
  kit.host = HostSettings{};
  kit.config = ChoiceOf(kit.host);
  kit.outputMode = ModeWordOf(kit.config);
  kit.fatalCleanup = nullptr;
  kit.loadFailureDetail.clear();
  kit.mixer = StreamMixer{};
  kit.recorderTicks = 0;
  kit.heardPosition = 0;
  kit.fastForward = false;
  PendingSync.Clear();
}

KitStatus CurrentKitStatus() {
  const Kit& kit = TheKit();
  KitStatus status;
  status.output = kit.output;
  if (kit.sdl) status.deviceName = kit.sdl->DeviceName();
  status.mixingRate =
      kit.output == ActiveOutput::SdlDevice || kit.output == ActiveOutput::Recorder ? kit.format.rate : 0;
  status.outputMode = kit.initialised ? kit.outputMode : 0;
  return status;
}

}  // namespace kit

using kit::TheKit;

void KitSetDefaults() {
  kit::Kit& kit = TheKit();
  kit.config = kit::ChoiceOf(kit.host);
  kit.outputMode = kit::ModeWordOf(kit.config);
}

// The saved choice stands whenever the user does not make a new one: on Esc,
// and when there is no terminal to ask on. Returns 1 only for a new choice.
int KitConfigure() {
  kit::Kit& kit = TheKit();
  if (!kit.host.showSetupScreen) return 0;
  const std::string path = kit::SettingsFilePath();
  const kit::KitChoice saved = kit::ReadSettingsFile(path).value_or(kit.config);
  const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  const std::optional<kit::KitChoice> accepted =
      terminal ? kit::RunSetupScreen(kit::SdlOutputDeviceNames(), saved, kit.host.stopRequested) : std::nullopt;
  kit.config = accepted.value_or(saved);
  kit.outputMode = kit::ModeWordOf(kit.config);
  if (!accepted) return 0;
  if (!path.empty()) kit::WriteSettingsFile(path, kit.config);
  return 1;
}

uint32_t& KitOutputMode() { return TheKit().outputMode; }

void KitInit() {
  kit::Kit& kit = TheKit();
  if (kit.initialised) return;
  kit::OpenOutput(kit);
  kit.mixer = kit::StreamMixer{};
  kit.mixer.SetPlayer(nullptr, kit.format.BytesPerFrame());
  kit.recorderTicks = 0;
  kit.heardPosition = 0;
  kit.countsSinceChain = 0;
  if (kit.output == kit::ActiveOutput::Recorder || kit.output == kit::ActiveOutput::SdlDevice) {
    const size_t most = static_cast<size_t>(kit.format.rate / kit::MixingTimerRate) + 2;
    kit.tickMix.assign(most * kit.format.BytesPerFrame(), 0);
    kit.tickSamples.assign(most, 0);
  }
  if (kit.output == kit::ActiveOutput::Recorder) kit.mixAhead = std::make_unique<kit::MixAhead>(kit.format);
  {
    std::lock_guard lock(platform::InterruptLock());
    kit.previousHandler = platform::GetVector(platform::TimerVector);
    kit.rateBeforeInit = platform::TimerRate();
    platform::SetVector(platform::TimerVector, {kit::KitTimerHandler});
    platform::SetTimerRate(kit.output == kit::ActiveOutput::Silent ? kit::SilentRateWithoutMusic
                                                                   : kit::MixingTimerRate);
    kit.initialised = true;
  }
  if (kit.sdl && !kit.fastForward) kit.sdl->Resume();
}

int KitLoadModule(const char* fileName, KitModule** module) {
  auto loaded = std::make_unique<KitModule>();
  if (int error = kit::LoadModuleFile(fileName, loaded->loaded, TheKit().loadFailureDetail); error != 0) return error;
  *module = loaded.release();
  return KitErrorOk;
}

const char* KitLoadFailureDetail() { return TheKit().loadFailureDetail.c_str(); }

void KitPlayModule(KitModule* module, int extraChannels) {
  kit::Kit& kit = TheKit();
  if (!kit.initialised || !module) kit::Fatal(kit::FatalErrorPrefix, kit::ErrorInvalidArguments);
  if (kit.playing) kit::StopPlaying(kit);
  std::unique_ptr<kit::ModulePlayer> player = kit::ModulePlayer::Start(*module->loaded, kit.format);
  if (!player) kit::Fatal(kit::FatalErrorPrefix, kit::ErrorUndefined);
  // The recorder's samples are mixed on a thread of their own, the player
  // on this one then being quiet: it only times them and finds the sync rows.
  kit::MixAhead* mixAhead = kit.fastForward ? nullptr : kit.mixAhead.get();
  if (kit.fastForward || mixAhead) player->SetQuiet(true);
  std::lock_guard lock(kit.audio);
  kit.player = std::move(player);
  kit.playing = module;
  if (mixAhead) mixAhead->Start(*module->loaded);
  kit.mixer.SetPlayer(kit.player.get(), kit.format.BytesPerFrame(), mixAhead);
  if (kit.output == kit::ActiveOutput::Silent) {
    kit.silentBpm = kit::ModuleBpm(*module->loaded);
    platform::SetTimerRate(kit.silentBpm * kit::TicksPerSecondPerBpm);
  }
}

void KitStopModule(KitModule* module) {
  kit::Kit& kit = TheKit();
  if (!kit.initialised || !module) kit::Fatal(kit::FatalErrorPrefix, kit::ErrorInvalidArguments);
  if (kit.playing == module) kit::StopPlaying(kit);
}

int KitFreeModule(KitModule* module) {
  if (!module) return kit::ErrorInvalidArguments;
  kit::Kit& kit = TheKit();
  if (kit.playing == module) kit::StopPlaying(kit);
  delete module;
  return KitErrorOk;
}

void KitClose() {
  kit::Kit& kit = TheKit();
  if (!kit.initialised) kit::Fatal(kit::FatalCloseErrorPrefix, kit::ErrorInvalidArguments);
  kit::CloseKit(kit);
}

bool KitTakeSyncCommand(int32_t* command, int32_t* parameter) { return kit::PendingSync.Take(*command, *parameter); }

void KitPostSyncCommand(int32_t command, int32_t parameter) { kit::PendingSync.Post(command, parameter); }

void KitSetFatalCleanup(void (*cleanup)()) { TheKit().fatalCleanup = cleanup; }
