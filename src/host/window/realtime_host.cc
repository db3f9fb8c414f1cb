#include "host/window/realtime_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/settings_folder.h"
#include "host/options/data_folder.h"
#include "host/options/show_config.h"
#include "host/options/show_options.h"
#include "host/picture/viewed_palette.h"
#include "host/show_keys.h"
#include "host/show_length.h"
#include "host/song_cues.h"
#include "host/stop_signals.h"
#include "host/window/scan_codes.h"
#include "host/window/screenshot.h"
#include "host/window/seek_keys.h"
#include "host/window/seeking_clock.h"
#include "host/window/show_window.h"
#include "host/window/window_log.h"
#include "kit/kit.h"
#include "kit/kit_host.h"
#include "kit/kit_settings.h"
#include "platform/machine.h"
#include "show/entry.h"
#include "show/scene_list.h"
#include "show/scene_status.h"
#include "show/sync_timer.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int FailureStatus = 1;

// A line of the program's own on the standard error stream.
void Say(const std::string& line) { std::fprintf(stderr, "show: %s\n", line.c_str()); }

void PressPcKey(PcKey key, bool released) {
  uint8_t bytes[2];
  const int count = ScanCodeBytes(key, released, bytes);
  for (int i = 0; i < count; ++i) platform::PressKey(bytes[i]);
}

// SDL's drivers that draw nowhere a person can see. SDL falls back to its
// off-screen driver when no display answers; unless SDL_VIDEODRIVER asks for
// one of these by name, they do not count as a display.
bool IsHeadlessDriver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "evdev") == 0;
}

// Wayland's library finds its display's socket in XDG_RUNTIME_DIR (unless
// WAYLAND_DISPLAY is a path of its own) and, without that folder, writes a
// line of its own before SDL moves on; there is no display to find there.
bool WaylandCanBeReached() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (display != nullptr && display[0] == '/') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime, ignored);
}

void OfferOnlyDisplayDrivers() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (IsHeadlessDriver(name)) continue;
    if (std::strcmp(name, "wayland") == 0 && !WaylandCanBeReached()) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// SDL's video subsystem for the life of the host.
class SdlVideo {
 public:
  SdlVideo() {
    OfferOnlyDisplayDrivers();
    // Ctrl+C keeps its usual meaning, on the kit's setup screen too; SDL
    // would otherwise turn it into a quit event that nobody reads there.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (started_) return;
    reason_ = SDL_GetError();
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      reason_ += " (DISPLAY is not set)";
    }
  }
  ~SdlVideo() {
    if (started_) SDL_Quit();
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool Started() const { return started_; }
  const std::string& Reason() const { return reason_; }

 private:
  bool started_ = false;
  std::string reason_;
};

std::optional<SeekKey> SeekKeyOf(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_RIGHT: return SeekKey::Right;
    case SDL_SCANCODE_LEFT: return SeekKey::Left;
    case SDL_SCANCODE_HOME: return SeekKey::Home;
    case SDL_SCANCODE_PAGEDOWN: return SeekKey::PageDown;
    case SDL_SCANCODE_PAGEUP: return SeekKey::PageUp;
    default: return std::nullopt;
  }
}

// When a key event happened, on the steady clock (SDL stamps events in
// milliseconds since its start).
Clock::time_point PressedAt(const SDL_KeyboardEvent& key) {
  const auto age = std::chrono::milliseconds(SDL_GetTicks() - key.timestamp);
  return Clock::now() - age;
}

// Everything the host does at the show's time points, on the main thread:
// it opens the window when the show leaves text mode and closes it when the
// show returns to it, and once per display refresh it shows the scan-out
// with the DAC as it is then and passes the window's events on. The keys
// that seek (see SeekKeys) and pause are the host's. A pause stops the
// clock and the sound and sleeps until an event comes.
class WindowHost {
 public:
  explicit WindowHost(const ShowOptions& options)
      : settings_{options.scaling, options.window, options.fullscreen},
        pace_(options.pace.value_or(true)),
        pixels_(new uint8_t[platform::ScanOutBufferBytes]),
        nextRefresh_(Clock::now()) {}

  bool WindowFailed() const { return failed_; }
  void SetClock(SeekingClock* clock) {
    clock_ = clock;
    seeks_.emplace(*clock, [] { PressEsc(); });
  }
  WindowLog& Log() { return log_; }
  void BeginRun() { ++run_; }

  void Pump() {
    // A stop signal ends the show as Esc does, paused or not.
    while (clock_->Paused() && !seeks_->SeekAsked() && StopSignals::Caught() == 0) WaitWhilePaused();
    if (StopSignals::Caught() != 0) {
      GoOn();
      PressEsc();
    }
    if (seeks_->SeekAsked() || clock_->FastForwarding()) return;
    if (pace_) std::this_thread::sleep_until(nextRefresh_);
    const Clock::time_point now = Clock::now();
    if (now < nextRefresh_) return;
    // On time: keep the display's rhythm. Far behind: start again from now.
    nextRefresh_ += period_;
    if (nextRefresh_ < now) nextRefresh_ = now + period_;
    Refresh();
  }

  // A fast-forward arrived: its frame at once.
  void OnArrival(double showSeconds) {
    log_.Arrival(showSeconds);
    nextRefresh_ = Clock::now() + period_;
    Refresh();
  }

  // The seek asked for in the run that just ended, if any.
  std::optional<SeekTarget> TakeSeek() { return seeks_->TakeSeek(); }

 private:
  void Refresh() {
    platform::ScanOut(pixels_.get(), frame_);
    const bool textMode = frame_.mode == platform::ScanOutMode::Text;
    if (!window_ && !textMode && !failed_) OpenWindow();
    if (window_ && textMode) window_.reset();
    if (!window_) return;
    HandleEvents();
    // A seek was asked for: this frame is no longer the one to show.
    if (seeks_->SeekAsked() || clock_->FastForwarding()) return;
    Show();
  }

  void Show() {
    window_->Upload(pixels_.get(), frame_.width, frame_.height, ViewedPalette(frame_));
    window_->Present({clock_->ShowSeconds(), SceneOfBound(CurrentScene.bound.load())});
    log_.Frame({run_, clock_->ShowSeconds(), TickCount.load(), SceneIndex.load(), CurrentScene.bound.load(),
                platform::ScanOutModeName(frame_.mode), frame_.width, frame_.height, pixels_.get()});
  }

  void OpenWindow() {
    std::string error;
    window_ = ShowWindow::Open(settings_, error);
    if (!window_) {
      // The show goes on unseen; Esc cannot reach it, so end it here.
      std::fprintf(stderr, "show: no display: %s\n", error.c_str());
      failed_ = true;
      PressEsc();
      return;
    }
    SDL_DisableScreenSaver();
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / window_->RefreshRate()));
    nextRefresh_ = Clock::now() + period_;
  }

  // Paused: the picture stays and the thread sleeps until an event comes.
  void WaitWhilePaused() {
    constexpr int WakeMilliseconds = 500;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, WakeMilliseconds) == 0) return;
    do {
      HandleEvent(event);
    } while (clock_->Paused() && SDL_PollEvent(&event) != 0);
  }

  void HandleEvents() {
    SDL_Event event;
    while (!seeks_->SeekAsked() && !clock_->FastForwarding() && SDL_PollEvent(&event) != 0) HandleEvent(event);
  }

  void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        GoOn();
        PressEsc();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: HandleKey(event.key); break;
      case SDL_MOUSEMOTION:
        if (window_) window_->TrackMouse(event.motion.x, event.motion.y);
        break;
      case SDL_WINDOWEVENT:
        if (window_) window_->Redraw();
        break;
      default: break;
    }
  }

  // F11, Alt+Enter, F12, Space and the seek keys belong to the host; every
  // other key reaches the show as set 1 codes on port 60h, repeats included,
  // as a held key would.
  void HandleKey(const SDL_KeyboardEvent& key) {
    const bool pressed = key.type == SDL_KEYDOWN;
    const SDL_Scancode scancode = key.keysym.scancode;
    const bool altEnter = scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT) != 0;
    if (scancode == SDL_SCANCODE_F11 || altEnter) {
      if (pressed && key.repeat == 0) window_->ToggleFullscreen();
      return;
    }
    if (scancode == SDL_SCANCODE_F12) {
      if (pressed && key.repeat == 0) TakeScreenshot();
      return;
    }
    if (scancode == SDL_SCANCODE_SPACE) {
      if (pressed && key.repeat == 0) TogglePause(PressedAt(key));
      return;
    }
    if (const std::optional<SeekKey> seekKey = SeekKeyOf(scancode)) {
      if (pressed) Seek(*seekKey, scancode, PressedAt(key));
      return;
    }
    // Esc ends a paused show as at once as a running one.
    if (pressed && scancode == SDL_SCANCODE_ESCAPE) GoOn();
    PressPcKey(PcKeyFor(scancode), !pressed);
  }

  void TogglePause(Clock::time_point pressed) {
    log_.Key("Space", pressed);
    if (clock_->Paused()) {
      GoOn();
      return;
    }
    clock_->Pause();
    window_->ShowPaused(true);
  }

  void GoOn() {
    if (!clock_->Paused()) return;
    clock_->Resume();
    if (window_) window_->ShowPaused(false);
    nextRefresh_ = Clock::now();
  }

  void Seek(SeekKey key, SDL_Scancode scancode, Clock::time_point pressed) {
    const bool paused = clock_->Paused();
    if (!seeks_->Press(key)) return;
    log_.Key(SDL_GetScancodeName(scancode), pressed);
    if (paused && window_) window_->ShowPaused(false);
    if (window_) window_->ShowPlaceAfterSeek();
  }

  // Into the user's pictures, where a clean build does not take them.
  void TakeScreenshot() {
    const std::string folder = ScreenshotFolder();
    if (folder.empty()) {
      std::fprintf(stderr, "show: no folder for screenshots: neither XDG_PICTURES_DIR nor HOME is set\n");
      return;
    }
    ScreenshotNames names;
    std::string error;
    if (!SaveScreenshot(folder, pixels_.get(), frame_.width, frame_.height, frame_.palette.data(), names, error)) {
      std::fprintf(stderr, "show: %s\n", error.c_str());
      return;
    }
    std::printf("show: screenshot %s/%s and %s\n", folder.c_str(), names.native.c_str(), names.upscaled.c_str());
    std::fflush(stdout);
  }

  WindowSettings settings_;
  bool pace_;
  std::unique_ptr<uint8_t[]> pixels_;
  platform::ScanOutFrame frame_;
  std::unique_ptr<ShowWindow> window_;
  SeekingClock* clock_ = nullptr;
  std::optional<SeekKeys> seeks_;
  WindowLog log_;
  int run_ = 0;
  bool failed_ = false;
  Clock::duration period_ = std::chrono::microseconds(16667);
  Clock::time_point nextRefresh_;
};

// The scene list with the times the song in the data folder starts them.
int ListScenes() {
  std::filesystem::path dataFolder;
  std::string failure;
  if (!FindDataFolder(dataFolder, failure)) {
    Say(failure);
    return FailureStatus;
  }
  const std::vector<double> starts = SceneStartsOfTheSong((dataFolder / "data.dt2").string(), &failure);
  if (starts.empty()) {
    Say(failure);
    return FailureStatus;
  }
  std::fputs(SceneListText(starts).c_str(), stdout);
  return 0;
}

// The kit of the first run keeps its device for the runs after it; a stop
// signal ends its setup screen as Esc does. Without the screen the kit
// starts with the saved choice, as Esc on the screen would.
kit::HostSettings FirstRunSettings(bool setupScreen) {
  kit::HostSettings settings;
  settings.keepDevice = true;
  settings.stopRequested = [] { return StopSignals::Caught() != 0; };
  if (setupScreen) return settings;
  settings.showSetupScreen = false;
  if (const std::optional<kit::KitChoice> saved = kit::ReadSettingsFile(kit::SettingsFilePath())) {
    kit::TakeChoice(*saved, settings);
  }
  return settings;
}

// An answer instead of a run (help, version, a wrong option) is the status
// to end with, and leaves the settings folder alone. A run reads the
// configuration file, from the settings folder of earlier versions the first
// time, and then the command line again, which wins over the file.
std::optional<int> ReadSettings(const std::string& configPath, int argc, char** argv, ShowOptions& options) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  ShowOptions commandLineAlone;
  const command_line::Outcome outcome = ParseShowOptions(arguments, commandLineAlone, error);
  if (const auto answer = command_line::AnswerInstead(outcome, "show", ShowHelp, error)) return answer;
  if (const std::string moved = MoveOldSettingsFolder(); !moved.empty()) Say(moved);
  std::vector<std::string> configWarnings;
  if (!configPath.empty()) ReadShowConfig(configPath, options, configWarnings);
  ParseShowOptions(arguments, options, error);
  for (const std::string& warning : configWarnings) Say(warning);
  return std::nullopt;
}

// The show in the window, from the data folder, once and then again from
// its start for every seek back, until a run ends with no seek asked for.
class WindowRun {
 public:
  WindowRun(ShowOptions& options, const std::string& configPath, char* program)
      : options_(options),
        configPath_(configPath),
        showArgv_(ShowArgv(program, options.showArguments)),
        host_(options),
        clock_([this] { host_.Pump(); }, [this](double showSeconds) { host_.OnArrival(showSeconds); }) {}

  int Run() {
    if (!FindTheDataFolder()) return FailureStatus;
    if (StartIsPastTheEnd()) return command_line::UsageStatus;
    if (!OpenFrameLog()) return FailureStatus;
    if (!EnterDataFolder()) return FailureStatus;
    if (!ConnectToDisplay()) return NoDisplayStatus;
    LeaveDefaultConfig();
    return RunUntilNoSeek();
  }

 private:
  // The program's name and the arguments meant for the show itself.
  static std::vector<char*> ShowArgv(char* program, std::vector<std::string>& showArguments) {
    std::vector<char*> argv{program};
    for (std::string& argument : showArguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
  }

  bool OpenFrameLog() {
    std::string error;
    if (options_.frameLog.empty() || host_.Log().Open(options_.frameLog, error)) return true;
    Say(error);
    return false;
  }

  bool ConnectToDisplay() {
    video_.emplace();
    if (video_->Started()) return true;
    Say("no display: " + video_->Reason());
    return false;
  }

  // Where the show will read its data files.
  bool FindTheDataFolder() {
    std::string error;
    if (FindDataFolder(dataFolder_, error)) return true;
    Say(error);
    return false;
  }

  // Before the setup screen and any output: a start the show never reaches
  // is a bad command line.
  bool StartIsPastTheEnd() {
    if (!options_.start) return false;
    const std::string past = StartPastTheEnd(*options_.start, SceneStartsOfTheShow());
    if (past.empty()) return false;
    Say(past);
    return true;
  }

  // The song's cue sheet, walked once for the start's check and the seeks.
  const std::vector<double>& SceneStartsOfTheShow() {
    if (!sceneStarts_) sceneStarts_ = SceneStartsOfTheSong((dataFolder_ / "data.dt2").string());
    return *sceneStarts_;
  }

  // The show reads its data files from the current directory.
  bool EnterDataFolder() {
    std::error_code entered;
    std::filesystem::current_path(dataFolder_, entered);
    if (!entered) return true;
    Say("cannot use the data folder " + dataFolder_.string() + ": " + entered.message());
    return false;
  }

  // The first start that gets this far leaves the file with the defaults.
  void LeaveDefaultConfig() {
    std::string error;
    if (!configPath_.empty() && !WriteDefaultShowConfigIfMissing(configPath_, error)) Say(error);
  }

  // Every seek runs the show again from its start, with the kit as the
  // first run's setup screen chose it, on the same audio device.
  int RunUntilNoSeek() {
    clock_.SetSceneStarts([this] { return SceneStartsOfTheShow(); });
    host_.SetClock(&clock_);
    kit::SetHostSettings(FirstRunSettings(options_.setupScreen));
    std::optional<SeekTarget> target = SeekTarget::AskedFor(options_.scene, options_.start);
    std::optional<kit::HostSettings> rerun;
    for (;;) {
      const int status = RunOnce(target, rerun);
      const std::optional<SeekTarget> seek = host_.TakeSeek();
      if (status != 0 || !seek || StopSignals::Caught() != 0) return Finish(status);
      target = seek;
      rerun = kit::SettingsOfThisRun();
    }
  }

  // From the show's start, in real time or fast-forwarding to `target`;
  // a rerun starts the kit afresh with the settings it had.
  int RunOnce(const std::optional<SeekTarget>& target, const std::optional<kit::HostSettings>& rerun) {
    platform::ResetMachine();
    if (rerun) {
      kit::ResetKit();
      kit::SetHostSettings(*rerun);
    }
    host_.BeginRun();
    clock_.BeginRun(target);
    platform::SetClock(&clock_);
    const int status = ShowMain(static_cast<int>(showArgv_.size()) - 1, showArgv_.data());
    clock_.EndRun();
    platform::SetClock(nullptr);
    return status;
  }

  int Finish(int showStatus) {
    kit::ReleaseKeptDevice();
    if (showStatus == 0 && !clock_.Arrived() && StopSignals::Caught() == 0) {
      Say("the show ends before the moment asked for");
    }
    return showStatus == 0 && host_.WindowFailed() ? NoDisplayStatus : showStatus;
  }

  const ShowOptions& options_;
  const std::string& configPath_;
  std::filesystem::path dataFolder_;
  std::optional<std::vector<double>> sceneStarts_;
  std::vector<char*> showArgv_;
  WindowHost host_;
  std::optional<SdlVideo> video_;
  SeekingClock clock_;
};

}  // namespace

int RunShowInWindow(int argc, char** argv) {
  ShowOptions options;
  const std::string configPath = ShowConfigPath();
  if (const std::optional<int> answer = ReadSettings(configPath, argc, argv, options)) return *answer;
  if (options.listScenes) return ListScenes();
  return WindowRun(options, configPath, argv[0]).Run();
}

}  // namespace host
