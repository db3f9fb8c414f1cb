// Virtual time: no threads, time moves only at the show's time points.
//
// A present costs one output frame (1/fps seconds); a turn of a waiting loop
// moves time to the next output frame boundary; a read of the retrace bit
// outside a retrace moves time to the start of the next one (70 Hz). Timer
// ticks (vector 8 at TimerRate()) and scripted key events that fall due are
// delivered at these points, in time order, on the calling thread. Time is
// counted in integer units of 1 / (fps x 70 x 64) s, and tick k after the
// schedule's origin falls at origin + round(k x units per second / rate), so
// every run with the same inputs is the same.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock.h"

namespace platform {

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(int32_t framesPerSecond);

  // At `seconds` of virtual time: latch `scanCode` on port 60h and raise vector 9.
  void ScheduleKey(double seconds, uint8_t scanCode);
  // Called after every output frame (present or wait turn), once the events
  // due by then are delivered: the recorder captures the scan-out there.
  void SetFrameObserver(std::function<void()> observer);

  double Seconds() const;
  int64_t Now() const { return now_; }
  int64_t UnitsPerSecond() const { return unitsPerSecond_; }
  int64_t FrameCount() const { return frameCount_; }
  int64_t TicksDelivered() const { return ticksDelivered_; }

  void FrameCompleted() override;
  void WaitTurn() override;
  bool ReadRetrace() override;

 private:
  struct KeyEvent {
    int64_t time;
    uint8_t scanCode;
  };

  int64_t NextTickTime();
  void AdvanceTo(int64_t time);
  void EndOutputFrame();

  int32_t framesPerSecond_;
  int64_t unitsPerSecond_;
  int64_t unitsPerFrame_;
  int64_t unitsPerRetrace_;
  int64_t retraceLength_;
  int64_t now_ = 0;
  int64_t frameCount_ = 0;
  int64_t ticksDelivered_ = 0;
  // The tick schedule: tick k of the current rate falls k / rate after origin.
  double scheduleRate_;
  int64_t scheduleOrigin_ = 0;
  int64_t lastTickTime_ = 0;
  int64_t ticksSinceOrigin_ = 0;
  std::vector<KeyEvent> keys_;  // sorted by time, equal times in order of scheduling
  std::function<void()> observer_;
};

}  // namespace platform
