#include "host/realtime_host.h"

#include <SDL.h>

#include <algorithm>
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

#include "host/data_folder.h"
#include "host/scan_codes.h"
#include "host/screenshot.h"
#include "host/show_options.h"
#include "host/show_window.h"
#include "host/stop_signals.h"
#include "host/viewed_palette.h"
#include "kit/kit_host.h"
#include "platform/machine.h"
#include "show/entry.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t EscMake = 0x01;
constexpr uint8_t EscBreak = 0x81;

void PressPcKey(PcKey key, bool released) {
  uint8_t bytes[2];
  const int count = ScanCodeBytes(key, released, bytes);
  for (int i = 0; i < count; ++i) platform::PressKey(bytes[i]);
}

// SDL's drivers that draw nowhere a person can see. SDL falls back to its
// off-screen driver when no display answers; unless SDL_VIDEODRIVER asks for
// one of these by name, they do not count as a display.
bool IsHeadlessDriver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
         std::strcmp(name, "evdev") == 0;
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

// Everything the host does at the show's time points, on the main thread:
// it opens the window when the show leaves text mode and closes it when the
// show returns to it, and once per display refresh it shows the scan-out
// with the DAC as it is then and passes the window's events on.
class WindowHost {
 public:
  explicit WindowHost(const ShowOptions& options)
      : settings_{options.scaling, options.window, options.fullscreen},
        pacing_(options.pace),
        pixels_(new uint8_t[platform::ScanOutBufferBytes]),
        nextRefresh_(Clock::now()) {}

  bool WindowFailed() const { return failed_; }

  void Pump() {
    if (StopSignals::Caught() != 0) PressEsc();
    if (pace_) std::this_thread::sleep_until(nextRefresh_);
    const Clock::time_point now = Clock::now();
    if (now < nextRefresh_) return;
    // On time: keep the display's rhythm. Far behind: start again from now.
    nextRefresh_ += period_;
    if (nextRefresh_ < now) nextRefresh_ = now + period_;
    Refresh();
  }

 private:
  void Refresh() {
    platform::ScanOut(pixels_.get(), frame_);
    const bool textMode = frame_.mode == "text";
    if (!window_ && !textMode && !failed_) OpenWindow();
    if (window_ && textMode) window_.reset();
    if (!window_) return;
    HandleEvents();
    window_->Upload(pixels_.get(), frame_.width, frame_.height, ViewedPalette(frame_));
    window_->Present();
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
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        1.0 / window_->RefreshRate()));
    pace_ = pacing_.value_or(kit::PacePresentsToDisplay());
    nextRefresh_ = Clock::now() + period_;
  }

  static void PressEsc() {
    platform::PressKey(EscMake);
    platform::PressKey(EscBreak);
  }

  void HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          PressEsc();
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          HandleKey(event.key);
          break;
        case SDL_MOUSEMOTION:
          window_->TrackMouse(event.motion.x, event.motion.y);
          break;
        case SDL_WINDOWEVENT:
          window_->Redraw();
          break;
        default:
          break;
      }
    }
  }

  // F11, Alt+Enter and F12 belong to the host; every other key reaches the
  // show as set 1 codes on port 60h, repeats included, as a held key would.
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
    PressPcKey(PcKeyFor(scancode), !pressed);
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
    if (!SaveScreenshot(folder, pixels_.get(), frame_.width, frame_.height, frame_.palette.data(),
                        names, error)) {
      std::fprintf(stderr, "show: %s\n", error.c_str());
      return;
    }
    std::printf("show: screenshot %s/%s and %s\n", folder.c_str(), names.native.c_str(),
                names.upscaled.c_str());
    std::fflush(stdout);
  }

  WindowSettings settings_;
  std::optional<bool> pacing_;
  std::unique_ptr<uint8_t[]> pixels_;
  platform::ScanOutFrame frame_;
  std::unique_ptr<ShowWindow> window_;
  bool failed_ = false;
  bool pace_ = false;
  Clock::duration period_ = std::chrono::microseconds(16667);
  Clock::time_point nextRefresh_;
};

}  // namespace

int RunShowInWindow(int argc, char** argv) {
  ShowOptions options;
  std::string error;
  switch (ParseShowOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    case command_line::Outcome::Help:
      std::fputs(ShowHelp().c_str(), stdout);
      return 0;
    case command_line::Outcome::Version:
      std::printf("%s\n", command_line::VersionLine("show").c_str());
      return 0;
    case command_line::Outcome::Error:
      std::fprintf(stderr, "show: %s\n", error.c_str());
      return command_line::UsageStatus;
    case command_line::Outcome::Run:
      break;
  }
  SdlVideo video;
  if (!video.Started()) {
    std::fprintf(stderr, "show: no display: %s\n", video.Reason().c_str());
    return NoDisplayStatus;
  }
  std::filesystem::path dataFolder;
  std::error_code noCurrent;  // a deleted current directory holds no files
  if (!ChooseDataFolder(std::filesystem::current_path(noCurrent), InstalledDataFolder(), dataFolder,
                        error)) {
    std::fprintf(stderr, "show: %s\n", error.c_str());
    return 1;
  }
  // The show reads its data files from the current directory.
  std::error_code entered;
  std::filesystem::current_path(dataFolder, entered);
  if (entered) {
    std::fprintf(stderr, "show: cannot use the data folder %s: %s\n", dataFolder.c_str(),
                 entered.message().c_str());
    return 1;
  }
  platform::ResetMachine();
  kit::HostSettings kitSettings;
  kitSettings.stopRequested = [] { return StopSignals::Caught() != 0; };
  kit::SetHostSettings(kitSettings);
  WindowHost host(options);
  platform::RealTimeClock clock;
  clock.SetPump([&host] { host.Pump(); });
  platform::SetClock(&clock);
  clock.Start();
  std::vector<char*> showArgv{argv[0]};
  for (std::string& argument : options.showArguments) showArgv.push_back(argument.data());
  showArgv.push_back(nullptr);
  const int status = ShowMain(static_cast<int>(showArgv.size()) - 1, showArgv.data());
  clock.Stop();
  platform::SetClock(nullptr);
  return status == 0 && host.WindowFailed() ? NoDisplayStatus : status;
}

}  // namespace host
