/*
 * Keeps the show's time by switching between a real and a virtual clock, and passes the show's
 * frame, wait and retrace calls to the one in use. A run without a target waits at 0 until its
 * first time point; one with a target starts in virtual time. There, completed frames and waits
 * check for arrival, which hands the time over to the real clock. Each switch stores the time it
 * starts from, so ShowSeconds carries on without a jump.
 */
#include "host/window/seeking_clock.h"

#include "kit/kit_host.h"
#include "platform/machine.h"

namespace host {

SeekingClock::SeekingClock(std::function<void()> pump, std::function<void(double)> arrived, TimeSource now)
    : arrivedCallback_(std::move(arrived)), now_(std::move(now)) {
  real_.SetPump(std::move(pump));
}

SeekingClock::~SeekingClock() { real_.Stop(); }

void SeekingClock::BeginRun(const std::optional<SeekTarget>& target) {
  target_ = target;
  // The start needs no fast-forward, so such a run counts as arrived and begins in real time.
  if (target_ && target_->FromTheStart()) target_.reset();
  arrived_ = !target_;
  virtual_.reset();
  mode_ = Mode::Waiting;
  if (target_) StartVirtual(FastForwardFramesPerSecond);
}

void SeekingClock::EndRun() {
  real_.Stop();
  virtual_.reset();
  mode_ = Mode::Waiting;
}

void SeekingClock::FastForward(const SeekTarget& target) {
  target_ = target;
  // A seek during a fast-forward only swaps the target; the virtual clock keeps its elapsed time.
  if (mode_ == Mode::Virtual) return;
  arrived_ = false;
  StartVirtual(FastForwardFramesPerSecond);
}

void SeekingClock::LetGo() {
  // With no target CheckArrival does nothing, so virtual time lasts until the run ends.
  target_.reset();
  if (mode_ != Mode::Virtual) StartVirtual(FastForwardFramesPerSecond);
}

// From a pause the sound stays held: the fast-forward holds it too, and its
// arrival lets it play.
void SeekingClock::StartVirtual(int32_t framesPerSecond) {
  // Read before the clock and the mode change, since ShowSeconds depends on both. After 42 virtual
  // seconds from 0, this becomes 42 and the new clock counts from 0 again.
  virtualFrom_ = ShowSeconds();
  real_.Stop();
  kit::SetFastForward(true);
  virtual_ = std::make_unique<platform::VirtualClock>(framesPerSecond);
  mode_ = Mode::Virtual;
  inArrivalStretch_ = framesPerSecond == ArrivalFramesPerSecond;
}

double SeekingClock::ArrivalStretchStart() {
  if (!target_->scene) return target_->time - ArrivalStretchSeconds;
  const double start = SceneStart(static_cast<size_t>(*target_->scene));
  // A start of 0 means unknown; the huge time keeps the first rate until the scene itself is
  // reached.
  return start > 0.0 ? start - ArrivalStretchSeconds : 1.0e300;
}

double SeekingClock::SceneStart(size_t scene) {
  if (!sceneStarts_) sceneStarts_ = readSceneStarts_ ? readSceneStarts_() : std::vector<double>{};
  return scene < sceneStarts_->size() ? (*sceneStarts_)[scene] : 0.0;
}

void SeekingClock::StartAtTheFirstTimePoint() {
  if (mode_ == Mode::Waiting) GoOnInRealTime(0.0);
}

void SeekingClock::GoOnInRealTime(double showSeconds) {
  realFrom_ = showSeconds;
  realSince_ = now_();
  virtual_.reset();
  mode_ = Mode::Real;
  kit::SetFastForward(false);
  real_.Start();
}

void SeekingClock::Pause() {
  if (mode_ != Mode::Real) return;
  // Taken while the mode is still Real, to include the time run so far: 5 s after a start at 30,
  // the pause holds 35 and Resume counts on from there.
  realFrom_ = ShowSeconds();
  mode_ = Mode::Paused;
  real_.Stop();
  kit::SetOutputPaused(true);
}

void SeekingClock::Resume() {
  if (mode_ != Mode::Paused) return;
  realSince_ = now_();
  mode_ = Mode::Real;
  kit::SetOutputPaused(false);
  real_.Start();
}

double SeekingClock::ShowSeconds() const {
  switch (mode_) {
    case Mode::Waiting: return 0.0;
    case Mode::Real: return realFrom_ + std::chrono::duration<double>(now_() - realSince_).count();
    case Mode::Paused: return realFrom_;
    case Mode::Virtual: return virtualFrom_ + virtual_->Seconds();
  }
  return 0.0;
}

void SeekingClock::CheckArrival() {
  if (!target_) return;
  const double now = ShowSeconds();
  if (!target_->Reached(now, CurrentScene.bound.load())) {
    // A new virtual clock counts ticks from its own start: the timer's next
    // tick may come up to one period late, as after a timer reprogrammed.
    if (!inArrivalStretch_ && now >= ArrivalStretchStart()) StartVirtual(ArrivalFramesPerSecond);
    return;
  }
  const double arrivedAt = now;
  // Cleared before the callback, which may handle a key that seeks again and sets a new target.
  target_.reset();
  arrived_ = true;
  GoOnInRealTime(arrivedAt);
  if (arrivedCallback_) arrivedCallback_(arrivedAt);
}

void SeekingClock::FrameCompleted() {
  if (mode_ == Mode::Virtual) {
    virtual_->FrameCompleted();
    CheckArrival();
    return;
  }
  StartAtTheFirstTimePoint();
  real_.FrameCompleted();
}

void SeekingClock::WaitTurn() {
  if (mode_ == Mode::Virtual) {
    virtual_->WaitTurn();
    CheckArrival();
    return;
  }
  StartAtTheFirstTimePoint();
  real_.WaitTurn();
}

bool SeekingClock::ReadRetrace() {
  if (mode_ == Mode::Virtual) return virtual_->ReadRetrace();
  StartAtTheFirstTimePoint();
  return real_.ReadRetrace();
}

void SeekingClock::TimerRateChanged() {
  if (mode_ != Mode::Virtual) real_.TimerRateChanged();
}

}  // namespace host
