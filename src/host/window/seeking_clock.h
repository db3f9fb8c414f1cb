// The real-time show's clock. A run plays in real time, or first brings the
// show to a moment in virtual time, with no output and the music mixed
// unheard (the kit's fast-forward), and plays on in real time from there; a
// run playing in real time can fast-forward again to a later moment. A run
// can be let go: it then ends in virtual time, as fast as the show can end
// it. The show's time counts from the show's start: virtual time while
// fast-forwarding, real time while playing (pauses left out). Nothing
// before the show's first time point moves virtual time, the kit's setup
// screen least of all; a run in real time likewise starts its time, and the
// timer's ticks, at that point, so the setup screen is no part of the show.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/seek_target.h"
#include "platform/clock.h"
#include "platform/real_time_clock.h"
#include "platform/virtual_clock.h"

namespace host {

// The fast-forward's frames per second: a slow machine's on the way, whose
// few frames keep even the way to the end of the show short, and the VGA's
// own rate for the last stretch, so that the run arrives within 1/70 s of
// the moment asked for.
constexpr int32_t FastForwardFramesPerSecond = 5;
constexpr int32_t ArrivalFramesPerSecond = 70;
constexpr double ArrivalStretchSeconds = 0.3;

class SeekingClock final : public platform::Clock {
 public:
  using Steady = std::chrono::steady_clock;
  // Where the clock reads real time: the steady clock, or a test's own.
  using TimeSource = std::function<Steady::time_point()>;

  // `pump` runs at every real-time point; `arrived` once when a fast-forward
  // reaches its target, on the show's thread, just after real time goes on
  // from there, with the show's time of that moment.
  SeekingClock(std::function<void()> pump, std::function<void(double)> arrived, TimeSource now = Steady::now);
  ~SeekingClock() override;

  // When scene n (2 to SceneCount) begins to be heard, by the song's cue
  // sheet; a scene seek takes the last stretch at the arrival rate from
  // there. Without it, a scene seek arrives at the first fast-forward frame
  // of the scene. Walking the cue sheet takes a while, so `read` runs at the
  // first scene seek, not before the show's first frame.
  void SetSceneStarts(std::function<std::vector<double>()> read) { readSceneStarts_ = std::move(read); }

  // At the start of a run, before the show's first time point: real time
  // from that point on, or virtual time up to `target`.
  void BeginRun(const std::optional<SeekTarget>& target);
  // Stops the timer thread at the end of a run.
  void EndRun();
  // From where the run is now to a later `target`, then real time again.
  void FastForward(const SeekTarget& target);
  // From now on this run goes in virtual time with no output, for good.
  void LetGo();

  // Real time stops (no ticks, no sound) and goes on. A fast-forward or a
  // let-go ends a pause from the moment it held.
  void Pause();
  void Resume();
  bool Paused() const { return mode_ == Mode::Paused; }

  bool FastForwarding() const { return mode_ == Mode::Virtual; }
  // Whether this run has reached its target (a run from the start always has).
  bool Arrived() const { return arrived_; }
  // Seconds of the show since the start of the run.
  double ShowSeconds() const;

  void FrameCompleted() override;
  void WaitTurn() override;
  bool ReadRetrace() override;
  void TimerRateChanged() override;

 private:
  enum class Mode {
    Waiting,  // no time of the show yet: before its first time point, or between runs
    Real,
    Paused,
    Virtual,
  };

  // The first time point of a run in real time starts the show's time.
  void StartAtTheFirstTimePoint();
  void StartVirtual(int32_t framesPerSecond);
  // Where the last stretch to the target begins.
  double ArrivalStretchStart();
  double SceneStart(size_t scene);
  void CheckArrival();
  void GoOnInRealTime(double showSeconds);

  std::function<void(double)> arrivedCallback_;
  TimeSource now_;
  platform::RealTimeClock real_;
  std::unique_ptr<platform::VirtualClock> virtual_;
  std::optional<SeekTarget> target_;
  double virtualFrom_ = 0.0;  // the show's time when the virtual clock started
  bool inArrivalStretch_ = false;
  std::function<std::vector<double>()> readSceneStarts_;
  std::optional<std::vector<double>> sceneStarts_;  // by scene number; 0 where unknown
  bool arrived_ = false;
  Mode mode_ = Mode::Waiting;
  double realFrom_ = 0.0;  // the show's time when real time last went on, or when it paused
  Steady::time_point realSince_;
};

}  // namespace host
