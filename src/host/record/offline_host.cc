#include "host/record/offline_host.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/record/frame_recorder.h"
#include "host/options/record_options.h"
#include "host/seek_target.h"
#include "host/stop_signals.h"
#include "host/record/video_recorder.h"
#include "host/record/wav_writer.h"
#include "kit/kit.h"
#include "kit/kit_host.h"
#include "kit/sync_cues.h"
#include "platform/machine.h"
#include "platform/virtual_clock.h"
#include "show/entry.h"
#include "show/scene_status.h"
#include "show/sync_commands.h"
#include "show/sync_timer.h"

namespace host {
namespace {

constexpr uint8_t EscMake = 0x01;
constexpr uint8_t EscBreak = 0x81;
constexpr int FailureStatus = 1;
constexpr auto ProgressInterval = std::chrono::milliseconds(200);

int Fail(const std::string& line) {
  std::fprintf(stderr, "show-record: %s\n", line.c_str());
  return FailureStatus;
}

// The progress line on stderr, rewritten in place a few times a second.
class ProgressLine {
 public:
  void Update(double seconds, int32_t bound, int64_t frames, int64_t pictures, bool last) {
    const auto now = std::chrono::steady_clock::now();
    if (!last && now < nextUpdate_) return;
    nextUpdate_ = now + ProgressInterval;
    std::fprintf(stderr,
                 "\rshow-record: %9.2f s  scene %2d  %lld frames, %lld "
                 "pictures written%s",
                 seconds, static_cast<int>(bound), static_cast<long long>(frames),
                 static_cast<long long>(pictures), last ? "\n" : "");
    std::fflush(stderr);
  }

 private:
  std::chrono::steady_clock::time_point nextUpdate_{};
};

// The video's progress on stderr: percent, frames encoded per second of
// wall time and the time left, rewritten in place on a terminal and as a
// plain line at every tenth otherwise.
class VideoProgressLine {
 public:
  explicit VideoProgressLine(int64_t expectedFrames)
      : expectedFrames_(std::max<int64_t>(expectedFrames, 1)),
        inPlace_(isatty(STDERR_FILENO) != 0),
        started_(std::chrono::steady_clock::now()) {}

  void Update(int64_t framesEncoded) {
    const auto now = std::chrono::steady_clock::now();
    // Short of the end until it is there: the show may run past its music.
    const int percent =
        static_cast<int>(std::min<int64_t>(99, 100 * framesEncoded / expectedFrames_));
    if (inPlace_ ? now < nextUpdate_ : percent / 10 <= lastTenth_) return;
    nextUpdate_ = now + ProgressInterval;
    lastTenth_ = percent / 10;
    const double elapsed = std::chrono::duration<double>(now - started_).count();
    const double rate = elapsed > 0.0 ? static_cast<double>(framesEncoded) / elapsed : 0.0;
    const double left =
        rate > 0.0
            ? static_cast<double>(std::max<int64_t>(expectedFrames_ - framesEncoded, 0)) / rate
            : 0.0;
    const int leftSeconds = static_cast<int>(std::lround(left));
    std::fprintf(stderr, "%sshow-record: %3d%%  %lld frames  %.0f frames/s  %d:%02d left%s",
                 inPlace_ ? "\r" : "", percent, static_cast<long long>(framesEncoded), rate,
                 leftSeconds / 60, leftSeconds % 60, inPlace_ ? "\033[K" : "\n");
    std::fflush(stderr);
  }

  void End() {
    if (inPlace_) std::fprintf(stderr, "\r\033[K");
  }

 private:
  int64_t expectedFrames_;
  bool inPlace_;
  int lastTenth_ = -1;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point nextUpdate_{};
};

// The length the show will have: until the Esc of --seconds or --esc-at, or
// else until the music's last scene command; 0 when it cannot be told.
double ExpectedSeconds(const RecordOptions& options) {
  for (const std::optional<double>& at : {options.seconds, options.escAt}) {
    if (at) return *at;
  }
  // Read as the kit reads it: a FIFO or an endless file neither stalls nor
  // bloats the estimate (the show itself then says what is wrong).
  const std::string path = (std::filesystem::path(options.dataDir) / "data.dt2").string();
  kit::ModuleFileSummary song;
  std::string detail;
  if (kit::SummariseModuleFile(path.c_str(), song, detail) != 0) return 0.0;
  double last = 0.0;
  for (const kit::SyncCue& cue : song.cues) {
    if (cue.command == NextScene) last = std::max(last, cue.seconds);
  }
  return last;
}

std::string ClockText(double seconds) {
  const auto hundredths = static_cast<long long>(std::llround(seconds * 100.0));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100);
  return text;
}

void PrintVideoSummary(const std::string& file, const RecordOptions& options, int64_t frames) {
  std::error_code code;
  const double megabytes =
      static_cast<double>(std::filesystem::file_size(file, code)) / (1024.0 * 1024.0);
  std::fprintf(stderr, "show-record: wrote %s: %s, %dx%d at %d frames/s, %.1f MB\n",
               options.videoFile.c_str(),
               ClockText(static_cast<double>(frames) / options.framesPerSecond).c_str(),
               options.videoWidth, options.videoHeight, options.framesPerSecond, megabytes);
}

// The mix for every output that wants it.
class SoundOutputs final : public kit::AudioRecorder {
 public:
  void Add(kit::AudioRecorder* output) { outputs_.push_back(output); }
  void WriteSamples(const int16_t* mono, size_t count) override {
    for (kit::AudioRecorder* output : outputs_) output->WriteSamples(mono, count);
  }

 private:
  std::vector<kit::AudioRecorder*> outputs_;
};

// Changes to a directory for the life of the object and back afterwards.
class WorkingDirectory {
 public:
  bool Enter(const std::filesystem::path& directory, std::string& error) {
    std::error_code code;
    previous_ = std::filesystem::current_path(code);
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
    if (entered_) std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
  bool entered_ = false;
};

// The cores the process may run on (taskset narrows them).
int UsableCores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(CPU_COUNT(&cores), 1);
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// The mix from the start of the first written frame on: until that frame
// ends, each frame's samples wait here and are dropped when it is not written.
class AudioFromStart final : public kit::AudioRecorder {
 public:
  AudioFromStart(kit::AudioRecorder& sound, int mixingRate) : sound_(sound) {
    pending_.reserve(static_cast<size_t>(mixingRate));
  }
  void WriteSamples(const int16_t* mono, size_t count) override {
    if (open_) {
      sound_.WriteSamples(mono, count);
    } else {
      pending_.insert(pending_.end(), mono, mono + count);
    }
  }
  // At the end of an output frame.
  void EndFrame(bool written) {
    if (written && !open_) {
      sound_.WriteSamples(pending_.data(), pending_.size());
      open_ = true;
    }
    pending_.clear();
  }

 private:
  kit::AudioRecorder& sound_;
  std::vector<int16_t> pending_;
  bool open_ = false;
};

SeekTarget StartOf(const RecordOptions& options) {
  if (options.scene) return SeekTarget::AtScene(*options.scene);
  return SeekTarget::AtTime(options.start.value_or(0.0));
}

kit::HostSettings KitSettingsFor(const RecordOptions& options, kit::AudioRecorder& sound) {
  kit::HostSettings settings;
  settings.showSetupScreen = false;
  settings.mixingRate = options.mixingRate;
  if (options.silent) {
    settings.device = kit::DeviceChoice::Silent;
  } else {
    settings.recorder = &sound;
  }
  return settings;
}

// What one run writes: the folder's files and the video, each when asked for.
struct RunOutputs {
  std::unique_ptr<WavWriter> wav;
  std::unique_ptr<FrameRecorder> frames;
  std::unique_ptr<VideoRecorder> video;
  std::string videoPath;  // absolute, where the user gave it relative or not
  SoundOutputs sound;

  bool Failed() const {
    return (frames && frames->Failed()) || (wav && wav->Failed()) || (video && video->Failed());
  }
};

// The show runs in the data directory, so every path of ours is absolute.
bool OpenOutputs(const RecordOptions& options, RunOutputs& outputs, std::string& error) {
  std::error_code code;
  if (!options.videoFile.empty()) {
    VideoFormat format;
    if (!ChooseVideoFormat(options.videoFile, options.lossless, format, error)) return false;
    outputs.videoPath = std::filesystem::absolute(options.videoFile, code).string();
    VideoSettings settings;
    settings.width = options.videoWidth;
    settings.height = options.videoHeight;
    settings.framesPerSecond = options.framesPerSecond;
    settings.sampleRate = options.mixingRate;
    // The recorder's thread and the encoder's own share the cores with the
    // scaling helpers.
    outputs.video = std::make_unique<VideoRecorder>(options.scaling, UsableCores() / 2);
    if (!outputs.video->Start(outputs.videoPath, format, settings, error)) return false;
    outputs.sound.Add(outputs.video.get());
  }
  if (options.outputDir.empty()) return true;
  const std::filesystem::path outputDir = std::filesystem::absolute(options.outputDir, code);
  if (!code) std::filesystem::create_directories(outputDir, code);
  if (code) {
    error = "cannot create output directory " + options.outputDir + ": " + code.message();
    return false;
  }
  outputs.wav = std::make_unique<WavWriter>();
  if (!outputs.wav->Open((outputDir / "audio.wav").string(), options.mixingRate, error)) {
    return false;
  }
  outputs.sound.Add(outputs.wav.get());
  // One picture encoder per core: the show's own thread mostly waits for the
  // encoders when every frame is written.
  outputs.frames = std::make_unique<FrameRecorder>(
      outputDir.string(), options.noImages ? 0 : options.every, UsableCores());
  return outputs.frames->Start(error);
}

// The folder's files first: the video takes its name only when all is well. Each file of the folder is finished whatever
// happened to the other, so each ends whole.
bool FinishOutputs(RunOutputs& outputs, bool keepVideo, std::string& error) {
  std::string framesError, audioError;
  const bool framesWritten = !outputs.frames || outputs.frames->Finish(framesError);
  const bool audioWritten = !outputs.wav || outputs.wav->Finish(audioError);
  if (!framesWritten || !audioWritten) {
    error = framesWritten ? audioError : framesError;
    return false;
  }
  return !outputs.video || !keepVideo || outputs.video->Finish(error);
}

}  // namespace

int RunShowRecord(int argc, char** argv) {
  RecordOptions options;
  std::string error;
  const command_line::Outcome outcome =
      ParseRecordOptions(std::vector<std::string>(argv + 1, argv + argc), options, error);
  const auto answer = command_line::AnswerInstead(outcome, "show-record", RecordHelp, error);
  if (answer) return *answer;

  RunOutputs outputs;
  // Messages name the video file as it was given.
  auto fail = [&](std::string line) {
    const size_t at = outputs.videoPath.empty() ? std::string::npos : line.find(outputs.videoPath);
    if (at != std::string::npos) line.replace(at, outputs.videoPath.size(), options.videoFile);
    return Fail(line);
  };
  if (!OpenOutputs(options, outputs, error)) return fail(error);

  AudioFromStart audio(outputs.sound, options.mixingRate);
  platform::ResetMachine();
  kit::ResetKit();
  kit::SetHostSettings(KitSettingsFor(options, audio));

  platform::VirtualClock clock(options.framesPerSecond);
  const auto pressEscAt = [&clock](double seconds) {
    clock.ScheduleKey(seconds, EscMake);
    clock.ScheduleKey(seconds, EscBreak);
  };
  if (options.escAt) pressEscAt(*options.escAt);
  // --seconds counts from the start: the time asked for, or the moment the
  // scene asked for begins (the end of the frame before its first).
  const SeekTarget start = StartOf(options);
  if (options.seconds && !start.scene) pressEscAt(start.time + *options.seconds);
  bool started = false;
  double startedAt = 0.0;
  int64_t startedAtUnits = 0;  // the video's time 0
  double lastFrameEnd = 0.0;
  int64_t lastFrameEndUnits = 0;
  ProgressLine progress;
  // Only a video's progress line needs the show's expected length, and
  // telling it takes a walk through the whole song.
  const double expectedSeconds = outputs.video ? ExpectedSeconds(options) : 0.0;
  const auto expectedFrames = static_cast<int64_t>(std::llround(expectedSeconds * options.framesPerSecond));
  VideoProgressLine videoProgress(expectedFrames);
  // A failed write, the frame limit or a stop signal ends the run in order:
  // Esc at every frame from then on, as it reaches the show only once its
  // keyboard handler is in.
  bool stopping = false;
  const auto stopTheShow = [&] {
    stopping = true;
    platform::PressKey(EscMake);
    platform::PressKey(EscBreak);
  };
  int64_t framesSeen = 0;
  bool reachedFrameLimit = false;
  clock.SetFrameObserver([&] {
    if (stopping || StopSignals::Caught() != 0) stopTheShow();
    const double frameEnd = clock.Seconds();
    if (!started && start.Reached(frameEnd, CurrentScene.bound.load())) {
      started = true;
      startedAt = lastFrameEnd;
      startedAtUnits = lastFrameEndUnits;
      if (options.seconds && start.scene) pressEscAt(startedAt + *options.seconds);
    }
    lastFrameEnd = frameEnd;
    lastFrameEndUnits = clock.Now();
    audio.EndFrame(started);
    if (!started) {
      if (outputs.frames) outputs.frames->Skip();
      if (!outputs.video) progress.Update(frameEnd, CurrentScene.bound.load(), 0, 0, false);
      return;
    }
    if (framesSeen >= options.maxFrames) {
      reachedFrameLimit = true;
      stopTheShow();
      return;
    }
    FrameState state;
    state.time = clock.Seconds();
    state.tick = TickCount.load();
    state.sceneIndex = SceneIndex.load();
    state.bound = CurrentScene.bound.load();
    state.hasTime = CurrentScene.hasTime.load();
    state.t = CurrentScene.lastTime.load();
    if (outputs.frames) outputs.frames->Capture(state);
    if (outputs.video) outputs.video->Capture(clock.Now() - startedAtUnits, clock.UnitsPerSecond());
    ++framesSeen;
    if (outputs.Failed() && !stopping) stopTheShow();
    if (outputs.video) {
      videoProgress.Update(outputs.video->FramesEncoded());
    } else {
      progress.Update(state.time, state.bound, outputs.frames->FramesLogged(),
                      outputs.frames->PicturesWritten(), false);
    }
  });

  int status = 0;
  {
    WorkingDirectory dataDir;
    if (!dataDir.Enter(options.dataDir, error)) return Fail(error);
    char program[] = "show";
    char vgaOption[] = "-vga";
    char* showArgv[] = {program, options.vga ? vgaOption : nullptr, nullptr};
    platform::SetClock(&clock);
    status = ShowMain(options.vga ? 2 : 1, showArgv);
    platform::SetClock(nullptr);
  }

  if (outputs.video && started) {
    outputs.video->End(clock.Now() - startedAtUnits, clock.UnitsPerSecond());
  }
  if (options.silent && started) {
    const auto samplesBy = [&](double seconds) { return std::llround(seconds * options.mixingRate); };
    const auto samples = static_cast<uint64_t>(samplesBy(clock.Seconds()) - samplesBy(startedAt));
    if (outputs.wav) outputs.wav->WriteSilence(samples);
    if (outputs.video) outputs.video->WriteSilence(samples);
  }
  // A show that failed or was cut short leaves no video.
  const bool keepVideo = status == 0 && !reachedFrameLimit;
  const bool written = FinishOutputs(outputs, keepVideo, error);
  if (outputs.video) {
    videoProgress.End();
  } else {
    progress.Update(clock.Seconds(), CurrentScene.bound.load(), outputs.frames->FramesLogged(),
                    outputs.frames->PicturesWritten(), true);
  }
  if (!written) {
    fail(error);
    return status != 0 ? status : FailureStatus;
  }
  if (outputs.video && keepVideo) {
    PrintVideoSummary(options.videoFile, options, outputs.video->FramesCaptured());
  }
  if (const int signal = StopSignals::Caught(); signal != 0) {
    fail(std::string("stopped by SIG") + sigabbrev_np(signal) + "; the files hold the run up to then");
    return status;
  }
  if (reachedFrameLimit) {
    fail("stopped at the limit of " + std::to_string(options.maxFrames) +
         " frames before the show ended (--max-frames N changes it)");
    return status != 0 ? status : FailureStatus;
  }
  return status;
}

}  // namespace host
