/*
 * Drives emulated timer and keyboard interrupts from a counter that moves only when the program
 * presents, waits or polls the retrace bit. Those three entry points each pick a target time and
 * pass it to AdvanceTo, the one loop that delivers due events. The first two then count a frame
 * and call the observer.
 */
#include "platform/virtual_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/machine.h"

namespace platform {
namespace {

constexpr int64_t RetraceHz = 70;
// A retrace lasts 1/64 of the 70 Hz period.
constexpr int64_t RetraceParts = 64;
constexpr int64_t Never = std::numeric_limits<int64_t>::max();

}  // namespace

// At 60 fps a second is 268800 units, a frame 4480, a retrace period 3840 and the retrace itself
// 60, all whole numbers.
VirtualClock::VirtualClock(int32_t framesPerSecond)
    : framesPerSecond_(std::max(framesPerSecond, 1)),
      unitsPerSecond_(int64_t{framesPerSecond_} * RetraceHz * RetraceParts),
      unitsPerFrame_(RetraceHz * RetraceParts),
      unitsPerRetrace_(int64_t{framesPerSecond_} * RetraceParts),
      retraceLength_(framesPerSecond_),
      scheduleRate_(TimerRate()) {}

void VirtualClock::ScheduleKey(double seconds, uint8_t scanCode) {
  const int64_t time = std::llround(seconds * static_cast<double>(unitsPerSecond_));
  const auto later = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](int64_t t, const KeyEvent& event) { return t < event.time; });
  keys_.insert(later, KeyEvent{time, scanCode});
}

void VirtualClock::SetFrameObserver(std::function<void()> observer) { observer_ = std::move(observer); }

double VirtualClock::Seconds() const { return static_cast<double>(now_) / static_cast<double>(unitsPerSecond_); }

int64_t VirtualClock::NextTickTime() {
  const double rate = TimerRate();
  if (rate != scheduleRate_) {
    // A new rate counts from the last tick.
    scheduleRate_ = rate;
    scheduleOrigin_ = lastTickTime_;
    ticksSinceOrigin_ = 0;
  }
  if (!(rate > 0)) return Never;
  // Multiplying from the origin keeps rounding errors from adding up: 1000 Hz at 60 fps gives 269,
  // 538, 806.
  const double offset = static_cast<double>(ticksSinceOrigin_ + 1) * static_cast<double>(unitsPerSecond_) / rate;
  return scheduleOrigin_ + std::llround(offset);
}

void VirtualClock::AdvanceTo(int64_t time) {
  for (;;) {
    // Recomputed on every pass, since a delivered interrupt may change the rate or the queue.
    const int64_t tick = NextTickTime();
    const int64_t key = keys_.empty() ? Never : keys_.front().time;
    const int64_t next = std::min(tick, key);
    if (next > time) break;
    // A key scheduled in the past is delivered now, without turning time back.
    now_ = std::max(now_, next);
    if (tick <= key) {
      ++ticksSinceOrigin_;
      ++ticksDelivered_;
      lastTickTime_ = tick;
      RaiseInterrupt(TimerVector);
    } else {
      const uint8_t scanCode = keys_.front().scanCode;
      // Removed before delivery, so the queue is already consistent if the handler schedules
      // another key.
      keys_.erase(keys_.begin());
      PressKey(scanCode);
    }
  }
  now_ = std::max(now_, time);
}

void VirtualClock::EndOutputFrame() {
  ++frameCount_;
  if (observer_) observer_();
}

void VirtualClock::FrameCompleted() {
  AdvanceTo(now_ + unitsPerFrame_);
  EndOutputFrame();
}

void VirtualClock::WaitTurn() {
  // On a boundary this still moves a whole frame: 4480 goes to 8960, as does 5000.
  AdvanceTo((now_ / unitsPerFrame_ + 1) * unitsPerFrame_);
  EndOutputFrame();
}

bool VirtualClock::ReadRetrace() {
  const int64_t phase = now_ % unitsPerRetrace_;
  if (phase >= retraceLength_) AdvanceTo(now_ - phase + unitsPerRetrace_);
  return true;
}

}  // namespace platform
