/*
 * Delivers timer interrupts from a thread of its own. RunTimer sleeps on the condition variable
 * until the next deadline; Stop and TimerRateChanged set a flag under the mutex and wake it early.
 * The pump and the retrace bit run on the caller's thread and do not use that mutex.
 */
#include "platform/real_time_clock.h"

#include "platform/machine.h"

namespace platform {
namespace {

using std::chrono::steady_clock;

constexpr std::chrono::nanoseconds RetracePeriod{1'000'000'000 / 70};
// A retrace lasts 1/64 of the 70 Hz period.
constexpr std::chrono::nanoseconds RetraceLength = RetracePeriod / 64;
constexpr std::chrono::milliseconds WaitingTurnSleep{1};

}  // namespace

RealTimeClock::RealTimeClock() : epoch_(steady_clock::now()) {}

RealTimeClock::~RealTimeClock() { Stop(); }

void RealTimeClock::SetPump(std::function<void()> pump) { pump_ = std::move(pump); }

void RealTimeClock::Start() {
  if (thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
    rateChanged_ = false;
  }
  thread_ = std::thread(&RealTimeClock::RunTimer, this);
}

// Must not be called from a handler on the timer thread, which would join itself, nor with the
// machine lock held, since the timer thread may be waiting for it in RaiseInterrupt.
void RealTimeClock::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RealTimeClock::FrameCompleted() {
  if (pump_) pump_();
}

void RealTimeClock::WaitTurn() {
  if (pump_) pump_();
  std::this_thread::sleep_for(WaitingTurnSleep);
}

bool RealTimeClock::ReadRetrace() {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(steady_clock::now() - epoch_);
  // True for the first 223,214 ns of each 14,285,714 ns period.
  return sinceEpoch % RetracePeriod < RetraceLength;
}

void RealTimeClock::TimerRateChanged() {
  {
    std::lock_guard lock(mutex_);
    rateChanged_ = true;
  }
  wake_.notify_all();
}

// Tick k of a schedule falls k / rate after its origin; the origin moves to
// the last tick when the rate changes.
void RealTimeClock::RunTimer() {
  std::unique_lock lock(mutex_);
  steady_clock::time_point origin = steady_clock::now();
  steady_clock::time_point lastTick = origin;
  int64_t ticks = 0;
  double rate = TimerRate();
  const auto interrupted = [this] { return stopping_ || rateChanged_; };
  while (!stopping_) {
    if (rateChanged_) {
      rateChanged_ = false;
      rate = TimerRate();
      origin = lastTick;
      ticks = 0;
    }
    // Zero, negative and NaN rates park the thread until a flag is set.
    if (!(rate > 0)) {
      wake_.wait(lock, interrupted);
      continue;
    }
    const auto offset = std::chrono::duration<double>(static_cast<double>(ticks + 1) / rate);
    const auto deadline = origin + std::chrono::duration_cast<steady_clock::duration>(offset);
    if (wake_.wait_until(lock, deadline, interrupted)) continue;
    ++ticks;
    lastTick = deadline;
    // Released because a handler may call SetTimerRate, which locks this non-recursive mutex.
    lock.unlock();
    RaiseInterrupt(TimerVector);
    ++ticksDelivered_;
    lock.lock();
  }
}

}  // namespace platform
