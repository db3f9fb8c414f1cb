// Real time: a timer thread raises vector 8 at TimerRate() on absolute
// deadlines of std::chrono::steady_clock (no drift; a rate change re-bases
// the schedule at the last tick). The show's time points call the host's
// pump (window events); a waiting turn also sleeps about a millisecond. The
// retrace bit follows the steady clock at 70 Hz.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/clock.h"

namespace platform {

class RealTimeClock final : public Clock {
 public:
  RealTimeClock();
  ~RealTimeClock() override;  // stops and joins the timer thread
  RealTimeClock(const RealTimeClock&) = delete;
  RealTimeClock& operator=(const RealTimeClock&) = delete;

  // Set before Start; called on the show's thread at every time point.
  void SetPump(std::function<void()> pump);
  void Start();
  void Stop();
  int64_t TicksDelivered() const { return ticksDelivered_.load(); }

  void FrameCompleted() override;
  void WaitTurn() override;
  bool ReadRetrace() override;
  void TimerRateChanged() override;

 private:
  void RunTimer();

  std::chrono::steady_clock::time_point epoch_;
  std::function<void()> pump_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool rateChanged_ = false;
  std::thread thread_;
  std::atomic<int64_t> ticksDelivered_{0};
};

}  // namespace platform
