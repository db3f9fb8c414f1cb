#include "host/window/seeking_clock.h"

#include "kit/kit_host.h"
#include "platform/machine.h"

namespace host {

SeekingClock::SeekingClock(std::function<void()> pump, std::function<void()> arrived, TimeSource now)
    : arrivedCallback_(std::move(arrived)), now_(std::move(now)) {
  real_.SetPump(std::move(pump));
}

SeekingClock::~SeekingClock() { real_.Stop(); }

void SeekingClock::BeginRun(const std::optional<SeekTarget>& target) {
  target_ = target;
  if (target_ && target_->FromTheStart()) target_.reset();
  arrived_ = !target_;
  paused_ = false;
  realFrom_ = 0.0;
  realSince_ = now_();
  virtual_.reset();
  if (target_) {
    StartVirtual(FastForwardFramesPerSecond);
  } else {
    GoOnInRealTime(0.0);
  }
}

void SeekingClock::EndRun() {
  real_.Stop();
  virtual_.reset();
}

void SeekingClock::FastForward(const SeekTarget& target) {
  target_ = target;
  if (virtual_) return;
  arrived_ = false;
  paused_ = false;
  StartVirtual(FastForwardFramesPerSecond);
}

void SeekingClock::LetGo() {
  target_.reset();
  if (!virtual_) StartVirtual(FastForwardFramesPerSecond);
}

void SeekingClock::StartVirtual(int32_t framesPerSecond) {
  virtualFrom_ = ShowSeconds();
  real_.Stop();
  kit::SetFastForward(true);
  virtual_ = std::make_unique<platform::VirtualClock>(framesPerSecond);
  inArrivalStretch_ = framesPerSecond == ArrivalFramesPerSecond;
}

double SeekingClock::ArrivalStretchStart() {
  if (!target_->scene) return target_->time - ArrivalStretchSeconds;
  const double start = SceneStart(static_cast<size_t>(*target_->scene));
  return start > 0.0 ? start - ArrivalStretchSeconds : 1.0e300;
}

double SeekingClock::SceneStart(size_t scene) {
  if (!sceneStarts_) sceneStarts_ = readSceneStarts_ ? readSceneStarts_() : std::vector<double>{};
  return scene < sceneStarts_->size() ? (*sceneStarts_)[scene] : 0.0;
}

void SeekingClock::GoOnInRealTime(double showSeconds) {
  realFrom_ = showSeconds;
  realSince_ = now_();
  virtual_.reset();
  kit::SetFastForward(false);
  real_.Start();
}

void SeekingClock::Pause() {
  if (paused_ || virtual_) return;
  realFrom_ = ShowSeconds();
  paused_ = true;
  real_.Stop();
  kit::SetOutputPaused(true);
}

void SeekingClock::Resume() {
  if (!paused_) return;
  paused_ = false;
  realSince_ = now_();
  kit::SetOutputPaused(false);
  real_.Start();
}

double SeekingClock::ShowSeconds() const {
  if (virtual_) return virtualFrom_ + virtual_->Seconds();
  if (paused_) return realFrom_;
  return realFrom_ + std::chrono::duration<double>(now_() - realSince_).count();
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
  target_.reset();
  arrived_ = true;
  GoOnInRealTime(arrivedAt);
  if (arrivedCallback_) arrivedCallback_();
}

void SeekingClock::FrameCompleted() {
  if (!virtual_) {
    real_.FrameCompleted();
    return;
  }
  virtual_->FrameCompleted();
  CheckArrival();
}

void SeekingClock::WaitTurn() {
  if (!virtual_) {
    real_.WaitTurn();
    return;
  }
  virtual_->WaitTurn();
  CheckArrival();
}

bool SeekingClock::ReadRetrace() { return virtual_ ? virtual_->ReadRetrace() : real_.ReadRetrace(); }

void SeekingClock::TimerRateChanged() {
  if (!virtual_) real_.TimerRateChanged();
}

}  // namespace host
