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

#include "host/options/data_folder.h"
#include "host/options/record_options.h"
#include "host/record/frame_recorder.h"
#include "host/record/video_recorder.h"
#include "host/record/wav_writer.h"
#include "host/seek_target.h"
#include "host/show_keys.h"
#include "host/show_length.h"
#include "host/song_cues.h"
#include "host/stop_signals.h"
#include "kit/kit.h"
#include "kit/kit_host.h"
#include "platform/machine.h"
#include "platform/virtual_clock.h"
#include "show/entry.h"
#include "show/scene_list.h"
#include "show/scene_status.h"
#include "show/sync_timer.h"

namespace host {
namespace {

constexpr int FailureStatus = 1;
constexpr auto ProgressInterval = std::chrono::milliseconds(200);

int Fail(const std::string& line) {
  std::fprintf(stderr, "show-record: %s\n", line.c_str());
  return FailureStatus;
}

// The folder's progress on stderr: rewritten in place a few times a second
// on a terminal, and as a plain line as each scene begins otherwise, so that
// a log gets one line a scene. Each names the last scene shown, the last line
// too (the show has left its scenes by then).
class ProgressLine {
 public:
  ProgressLine() : inPlace_(isatty(STDERR_FILENO) != 0) {}

  void Update(double seconds, int32_t bound, int64_t frames, int64_t pictures, bool last) {
    const int scene = SceneOfBound(bound);
    const bool sceneBegins = scene != 0 && scene != scene_;
    if (scene != 0) scene_ = scene;
    if (!last && !(inPlace_ ? TimeForAnUpdate() : sceneBegins)) return;
    std::fprintf(stderr, "%sshow-record: %9.2f s  scene %2d  %lld frames, %lld pictures written%s",
                 inPlace_ ? "\r" : "", seconds, scene_, static_cast<long long>(frames),
                 static_cast<long long>(pictures), inPlace_ && !last ? "" : "\n");
    std::fflush(stderr);
  }

 private:
  bool TimeForAnUpdate() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextUpdate_) return false;
    nextUpdate_ = now + ProgressInterval;
    return true;
  }

  bool inPlace_;
  int scene_ = 0;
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
    const int percent = static_cast<int>(std::min<int64_t>(99, 100 * framesEncoded / expectedFrames_));
    if (inPlace_ ? now < nextUpdate_ : percent / 10 <= lastTenth_) return;
    nextUpdate_ = now + ProgressInterval;
    lastTenth_ = percent / 10;
    const double elapsed = std::chrono::duration<double>(now - started_).count();
    const double rate = elapsed > 0.0 ? static_cast<double>(framesEncoded) / elapsed : 0.0;
    const double left =
        rate > 0.0 ? static_cast<double>(std::max<int64_t>(expectedFrames_ - framesEncoded, 0)) / rate : 0.0;
    const int leftSeconds = static_cast<int>(std::lround(left));
    std::fprintf(stderr, "%sshow-record: %3d%%  %lld frames  %.0f frames/s  %d:%02d left%s", inPlace_ ? "\r" : "",
                 percent, static_cast<long long>(framesEncoded), rate, leftSeconds / 60, leftSeconds % 60,
                 inPlace_ ? "\033[K" : "\n");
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

void PrintVideoSummary(const std::string& file, const RecordOptions& options, int64_t frames) {
  std::error_code code;
  const double megabytes = static_cast<double>(std::filesystem::file_size(file, code)) / (1024.0 * 1024.0);
  std::fprintf(stderr, "show-record: wrote %s: %s, %dx%d at %d frames/s, %.1f MB\n", options.videoFile.c_str(),
               ClockText(static_cast<double>(frames) / options.framesPerSecond).c_str(), options.videoWidth,
               options.videoHeight, options.framesPerSecond, megabytes);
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

// Where the show reads its data files: --data DIR, else the folder the
// window's show would play from.
bool ChooseRecordDataFolder(const RecordOptions& options, std::filesystem::path& folder, std::string& error) {
  if (options.dataDir.empty()) return FindDataFolder(folder, error);
  folder = options.dataDir;
  return CheckDataFolder(folder, error);
}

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

  bool Failed() const { return (frames && frames->Failed()) || (wav && wav->Failed()) || (video && video->Failed()); }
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
    settings.quality = options.quality;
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
  outputs.frames =
      std::make_unique<FrameRecorder>(outputDir.string(), options.noImages ? 0 : options.every, UsableCores());
  return outputs.frames->Start(error);
}

// The folder's files first: the video takes its name only when all is well.
// Each file of the folder is finished whatever happened to the other, so each
// ends whole.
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

// The show's own status when it failed too, else ours.
int FailureStatusAfter(int showStatus) { return showStatus != 0 ? showStatus : FailureStatus; }

// One recording: the outputs opened, the show run in virtual time with a
// look at every output frame it ends, the outputs finished, and what became
// of it said.
class RecordRun {
 public:
  explicit RecordRun(const RecordOptions& options)
      : options_(options),
        start_(SeekTarget::AskedFor(options.scene, options.start).value_or(SeekTarget::AtTime(0.0))),
        audio_(outputs_.sound, options.mixingRate) {}

  // The data first: nothing is written for a show that cannot start.
  int Run() {
    if (!ChooseRecordDataFolder(options_, dataFolder_, error_)) return Fail(error_);
    if (const std::string past = StartPastTheEnd(); !past.empty()) {
      Fail(past);
      return command_line::UsageStatus;
    }
    if (!OpenOutputs(options_, outputs_, error_)) return Fail(AsGiven(error_));
    SetUpTheMachine();
    ScheduleKeys();
    // Only a video's progress line needs the show's expected length, and
    // telling it takes a walk through the whole song.
    if (outputs_.video) videoProgress_.emplace(std::llround(ExpectedSeconds() * options_.framesPerSecond));
    clock_->SetFrameObserver([this] { OnFrame(); });
    const std::optional<int> status = RunShow();
    if (!status) return Fail(error_);
    const bool written = Finish(*status);
    return Report(*status, written);
  }

 private:
  // Before any output: a start the show never reaches is a bad command line.
  std::string StartPastTheEnd() {
    if (!options_.start) return "";
    return host::StartPastTheEnd(*options_.start, SceneStartsOfTheShow());
  }

  // The length the show will have: until the Esc of --seconds or --esc-at,
  // or else until the music's last scene command; 0 when it cannot be told.
  double ExpectedSeconds() {
    for (const std::optional<double>& at : {options_.seconds, options_.escAt}) {
      if (at) return *at;
    }
    const std::vector<double>& sceneStarts = SceneStartsOfTheShow();
    return sceneStarts.empty() ? 0.0 : sceneStarts.back();
  }

  // The song's cue sheet, walked once for all that asks for it. Read as the
  // kit reads it: a FIFO or an endless file neither stalls nor bloats it
  // (the show itself then says what is wrong).
  const std::vector<double>& SceneStartsOfTheShow() {
    if (!sceneStarts_) sceneStarts_ = SceneStartsOfTheSong((dataFolder_ / "data.dt2").string());
    return *sceneStarts_;
  }

  // A moment of virtual time, in seconds and in the clock's own units.
  struct Moment {
    double seconds = 0.0;
    int64_t units = 0;
  };

  // The virtual PC and the kit as at a fresh start, then the clock, which
  // begins at the timer rate the reset leaves.
  void SetUpTheMachine() {
    platform::ResetMachine();
    kit::ResetKit();
    kit::SetHostSettings(KitSettingsFor(options_, audio_));
    clock_.emplace(options_.framesPerSecond);
  }

  // --seconds counts from the start: the time asked for here, or the moment
  // the scene asked for begins, once it is known (see CheckStart).
  void ScheduleKeys() {
    if (options_.escAt) ScheduleEsc(*clock_, *options_.escAt);
    if (options_.seconds && !start_.scene) ScheduleEsc(*clock_, start_.time + *options_.seconds);
  }

  void OnFrame() {
    if (stopping_ || StopSignals::Caught() != 0) StopTheShow();
    const double frameEnd = clock_->Seconds();
    if (!started_) CheckStart(frameEnd);
    lastFrameEnd_ = {frameEnd, clock_->Now()};
    audio_.EndFrame(started_);
    if (!started_) {
      SkipFrame(frameEnd);
    } else if (framesSeen_ >= options_.maxFrames) {
      reachedFrameLimit_ = true;
      StopTheShow();
    } else {
      CaptureFrame();
    }
  }

  // The first frame at or past the start is the first written; the video's
  // time 0 is where it began, the end of the frame before it.
  void CheckStart(double frameEnd) {
    if (!start_.Reached(frameEnd, CurrentScene.bound.load())) return;
    started_ = true;
    startedAt_ = lastFrameEnd_;
    if (options_.seconds && start_.scene) ScheduleEsc(*clock_, startedAt_.seconds + *options_.seconds);
  }

  void SkipFrame(double frameEnd) {
    if (outputs_.frames) outputs_.frames->Skip();
    if (!outputs_.video) progress_.Update(frameEnd, CurrentScene.bound.load(), 0, 0, false);
  }

  void CaptureFrame() {
    const FrameState state = StateOfTheShow();
    if (outputs_.frames) outputs_.frames->Capture(state);
    if (outputs_.video) outputs_.video->Capture(UnitsSinceStart(), clock_->UnitsPerSecond());
    ++framesSeen_;
    if (outputs_.Failed() && !stopping_) StopTheShow();
    UpdateProgress(state.time, state.bound, false);
  }

  FrameState StateOfTheShow() const {
    FrameState state;
    state.time = clock_->Seconds();
    state.tick = TickCount.load();
    state.sceneIndex = SceneIndex.load();
    state.bound = CurrentScene.bound.load();
    state.hasTime = CurrentScene.hasTime.load();
    state.t = CurrentScene.lastTime.load();
    return state;
  }

  // A failed write, the frame limit or a stop signal ends the run in order:
  // Esc at every frame from then on, as it reaches the show only once its
  // keyboard handler is in.
  void StopTheShow() {
    stopping_ = true;
    PressEsc();
  }

  // The video's progress line, or else the folder's.
  void UpdateProgress(double seconds, int32_t bound, bool last) {
    if (outputs_.video) {
      if (last) {
        videoProgress_->End();
      } else {
        videoProgress_->Update(outputs_.video->FramesEncoded());
      }
      return;
    }
    progress_.Update(seconds, bound, outputs_.frames->FramesLogged(), outputs_.frames->PicturesWritten(), last);
  }

  int64_t UnitsSinceStart() const { return clock_->Now() - startedAt_.units; }

  // In the data directory, where the show reads its files; nothing when it
  // cannot be entered.
  std::optional<int> RunShow() {
    WorkingDirectory dataDir;
    if (!dataDir.Enter(dataFolder_, error_)) return std::nullopt;
    char program[] = "show";
    char vgaOption[] = "-vga";
    char* showArgv[] = {program, options_.vga ? vgaOption : nullptr, nullptr};
    platform::SetClock(&clock_.value());
    const int status = ShowMain(options_.vga ? 2 : 1, showArgv);
    platform::SetClock(nullptr);
    return status;
  }

  // Whether every output was finished whole; `error_` says why not.
  bool Finish(int showStatus) {
    if (started_) EndTheRecording();
    const bool written = FinishOutputs(outputs_, KeepsVideo(showStatus), error_);
    UpdateProgress(clock_->Seconds(), CurrentScene.bound.load(), true);
    return written;
  }

  // The video's last frame lasts until the show ended; a silent run's sound
  // is silence as long as the written frames.
  void EndTheRecording() {
    if (outputs_.video) outputs_.video->End(UnitsSinceStart(), clock_->UnitsPerSecond());
    if (!options_.silent) return;
    const auto samplesBy = [this](double seconds) { return std::llround(seconds * options_.mixingRate); };
    const auto samples = static_cast<uint64_t>(samplesBy(clock_->Seconds()) - samplesBy(startedAt_.seconds));
    if (outputs_.wav) outputs_.wav->WriteSilence(samples);
    if (outputs_.video) outputs_.video->WriteSilence(samples);
  }

  // A show that failed or was cut short leaves no video.
  bool KeepsVideo(int showStatus) const { return showStatus == 0 && !reachedFrameLimit_; }

  int Report(int showStatus, bool written) {
    if (!written) {
      Fail(AsGiven(error_));
      return FailureStatusAfter(showStatus);
    }
    if (outputs_.video && KeepsVideo(showStatus)) {
      PrintVideoSummary(options_.videoFile, options_, outputs_.video->FramesCaptured());
    }
    if (const int signal = StopSignals::Caught(); signal != 0) {
      Fail(std::string("stopped by SIG") + sigabbrev_np(signal) + "; the files hold the run up to then");
      return showStatus;
    }
    if (reachedFrameLimit_) {
      Fail("stopped at the limit of " + std::to_string(options_.maxFrames) +
           " frames before the show ended (--max-frames N changes it)");
      return FailureStatusAfter(showStatus);
    }
    return showStatus;
  }

  // A message of the outputs with the video file named as it was given.
  std::string AsGiven(std::string line) const {
    const std::string& path = outputs_.videoPath;
    const size_t at = path.empty() ? std::string::npos : line.find(path);
    if (at != std::string::npos) line.replace(at, path.size(), options_.videoFile);
    return line;
  }

  const RecordOptions& options_;
  std::filesystem::path dataFolder_;
  std::optional<std::vector<double>> sceneStarts_;
  const SeekTarget start_;
  RunOutputs outputs_;
  AudioFromStart audio_;
  std::optional<platform::VirtualClock> clock_;
  ProgressLine progress_;
  std::optional<VideoProgressLine> videoProgress_;
  bool started_ = false;
  Moment startedAt_;
  Moment lastFrameEnd_;
  bool stopping_ = false;
  int64_t framesSeen_ = 0;
  bool reachedFrameLimit_ = false;
  std::string error_;
};

}  // namespace

int RunShowRecord(int argc, char** argv) {
  RecordOptions options;
  std::string error;
  const command_line::Outcome outcome =
      ParseRecordOptions(std::vector<std::string>(argv + 1, argv + argc), options, error);
  if (const auto answer = command_line::AnswerInstead(outcome, "show-record", RecordHelp, error)) return *answer;
  return RecordRun(options).Run();
}

}  // namespace host
