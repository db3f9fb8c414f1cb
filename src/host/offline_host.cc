/*
 * Runs the show in virtual time and records its frames and sound into an output directory.
 * RunShowRecord opens the audio file and the recorder, resets the machine and the kit, then calls
 * ShowMain under a VirtualClock whose frame observer copies the show's shared state into a
 * FrameState for the recorder. Esc presses, scheduled on the clock or sent after a write failure,
 * are how it asks the show to stop. The outputs are finished only after ShowMain has returned.
 */
#include "host/offline_host.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/frame_recorder.h"
#include "host/record_options.h"
#include "host/wav_writer.h"
#include "kit/kit_host.h"
#include "platform/machine.h"
#include "show/entry.h"
#include "show/scene_status.h"
#include "show/sync_timer.h"

namespace host {
namespace {

constexpr uint8_t EscMake = 0x01;
// A key's break code is its make code with bit 7 set: 0x01 | 0x80 = 0x81.
constexpr uint8_t EscBreak = 0x81;
constexpr int UsageStatus = 2;
constexpr int FailureStatus = 1;
constexpr auto ProgressInterval = std::chrono::milliseconds(200);

// Returns the status so that a caller can report and leave in one statement.
int Fail(const std::string& line) {
  std::fprintf(stderr, "show-record: %s\n", line.c_str());
  return FailureStatus;
}

// The progress line on stderr, rewritten in place a few times a second.
class ProgressLine {
 public:
  void Update(double seconds, int32_t bound, int64_t frames, int64_t pictures, bool last) {
    const auto now = std::chrono::steady_clock::now();
    // Calls within 200 ms of the last printed line are dropped, except the closing one, which has
    // to show the final counts and end the line.
    if (!last && now < nextUpdate_) return;
    nextUpdate_ = now + ProgressInterval;
    std::fprintf(stderr, "\rshow-record: %9.2f s  scene %2d  %lld frames, %lld pictures written%s",
                 seconds, static_cast<int>(bound), static_cast<long long>(frames),
                 static_cast<long long>(pictures), last ? "\n" : "");
    std::fflush(stderr);
  }

 private:
  std::chrono::steady_clock::time_point nextUpdate_{};
};

// Changes to a directory for the life of the object and back afterwards.
class WorkingDirectory {
 public:
  bool Enter(const std::filesystem::path& directory, std::string& error) {
    std::error_code code;
    previous_ = std::filesystem::current_path(code);
    // Without a known way back the directory is not changed at all.
    if (!code) std::filesystem::current_path(directory, code);
    if (code) {
      error = "cannot use data directory " + directory.string() + ": " + code.message();
      return false;
    }
    entered_ = true;
    return true;
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    // The error_code form does not throw, which a destructor must not do.
    if (entered_) std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
  bool entered_ = false;
};

// One encoder per core the process may run on (taskset narrows them): the
// show's own thread mostly waits for the encoders when every frame is written.
int PictureWorkers() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(CPU_COUNT(&cores), 1);
  // Reached when the affinity call fails. hardware_concurrency may return 0 for "unknown", hence
  // the floor of 1.
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// The settings hold a pointer to wav, so wav has to outlive the show's run. With the silent device
// no recorder is set, and RunShowRecord writes the silence itself.
kit::HostSettings KitSettingsFor(const RecordOptions& options, WavWriter& wav) {
  kit::HostSettings settings;
  settings.showSetupScreen = false;
  settings.mixingRate = options.mixingRate;
  if (options.silent) {
    settings.device = kit::DeviceChoice::Silent;
  } else {
    settings.recorder = &wav;
  }
  return settings;
}

}  // namespace

int RunShowRecord(int argc, char** argv) {
  RecordOptions options;
  std::string error;
  switch (ParseRecordOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    case ParseResult::Help:
      std::printf("%s\n", RecordUsage);
      return 0;
    case ParseResult::Error:
      std::fprintf(stderr, "show-record: %s\n", error.c_str());
      return UsageStatus;
    case ParseResult::Run:
      break;
  }

  // The show runs in the data directory, so every path of ours is absolute.
  std::error_code code;
  const std::filesystem::path outputDir = std::filesystem::absolute(options.outputDir, code);
  if (!code) std::filesystem::create_directories(outputDir, code);
  if (code) return Fail("cannot create output directory " + options.outputDir + ": " + code.message());

  WavWriter wav;
  if (!wav.Open((outputDir / "audio.wav").string(), options.mixingRate, error)) return Fail(error);
  // An every of 0 tells the recorder to write no pictures; the log is written all the same.
  FrameRecorder recorder(outputDir.string(), options.noImages ? 0 : options.every, PictureWorkers());
  if (!recorder.Start(error)) return Fail(error);

  platform::ResetMachine();
  kit::ResetKit();
  kit::SetHostSettings(KitSettingsFor(options, wav));

  platform::VirtualClock clock(options.framesPerSecond);
  for (const std::optional<double>& at : {options.escAt, options.seconds}) {
    if (!at) continue;
    // Press and release fall on the same moment, make code first.
    clock.ScheduleKey(*at, EscMake);
    clock.ScheduleKey(*at, EscBreak);
  }
  ProgressLine progress;
  bool pressedEscForFailure = false;
  clock.SetFrameObserver([&] {
    FrameState state;
    state.time = clock.Seconds();
    state.tick = TickCount.load();
    state.sceneIndex = SceneIndex.load();
    state.bound = CurrentScene.bound.load();
    state.hasTime = CurrentScene.hasTime.load();
    state.t = CurrentScene.lastTime.load();
    recorder.Capture(state);
    // A picture that cannot be written ends the run, in order.
    if (recorder.Failed() && !pressedEscForFailure) {
      // The observer may be called for more frames before the show reacts to Esc; the flag keeps
      // it to one press.
      pressedEscForFailure = true;
      platform::PressKey(EscMake);
      platform::PressKey(EscBreak);
    }
    progress.Update(state.time, state.bound, recorder.FramesLogged(), recorder.PicturesWritten(),
                    false);
  });

  int status = 0;
  {
    WorkingDirectory dataDir;
    // Returning here still joins the encoders, through the recorder's destructor.
    if (!dataDir.Enter(options.dataDir, error)) return Fail(error);
    char program[] = "show";
    char vgaOption[] = "-vga";
    // The second entry is either the option or the null that ends a one-entry argv, matching the
    // argc of 2 or 1 passed below.
    char* showArgv[] = {program, options.vga ? vgaOption : nullptr, nullptr};
    platform::SetClock(&clock);
    status = ShowMain(options.vga ? 2 : 1, showArgv);
    // The clock is a local of this function, so the platform must not keep a pointer to it.
    platform::SetClock(nullptr);
  }

  if (options.silent) {
    // 12.5 s at 44100 Hz gives 551250. Rounding keeps a product that falls just short of a whole
    // number from losing one.
    wav.WriteSilence(static_cast<uint64_t>(std::llround(clock.Seconds() * options.mixingRate)));
  }
  const bool framesWritten = recorder.Finish(error);
  // Comes after Finish, which has waited for the encoders, so the picture count is final.
  progress.Update(clock.Seconds(), CurrentScene.bound.load(), recorder.FramesLogged(),
                  recorder.PicturesWritten(), true);
  if (!framesWritten) {
    Fail(error);
    // A nonzero status from the show is kept; a write failure only replaces success.
    return status != 0 ? status : FailureStatus;
  }
  if (!wav.Finish(error)) {
    Fail(error);
    return status != 0 ? status : FailureStatus;
  }
  return status;
}

}  // namespace host
