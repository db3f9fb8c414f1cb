// Real time: the timer thread raises vector 8 at about the programmed rate;
// time points pump the host.
#include "platform/real_time_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/machine.h"
#include "support/wait_until.h"

namespace {

// Runs the real-time clock against the machine in host time. The fixture puts a counting handler
// on the timer vector, and each test then sets a rate, starts the clock or calls a time point, and
// looks at the effect. Ticks arrive on the clock's own thread while the test thread reads the
// count, hence the atomic.
std::atomic<int64_t> TimerTicks{0};

class RealTimeClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    TimerTicks = 0;
    // Must follow the reset, which would put the BIOS handler back on this vector.
    platform::SetVector(platform::TimerVector, {[] { ++TimerTicks; }});
  }
  // By now the test's local clock is destroyed; the reset clears the machine's pointer to it.
  void TearDown() override { platform::ResetMachine(); }
};

TEST_F(RealTimeClockTest, TicksArriveAtAboutTheTimerRate) {
  platform::SetTimerRate(200.0);
  platform::RealTimeClock clock;
  platform::SetClock(&clock);
  const auto start = std::chrono::steady_clock::now();
  clock.Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  clock.Stop();
  // Divides by the measured time, as a sleep may overrun. At 200 Hz, half a second gives about 100
  // ticks; the bounds allow half to one and a half times the rate.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = static_cast<double>(TimerTicks.load()) / seconds;
  EXPECT_GT(rate, 100.0);
  EXPECT_LT(rate, 300.0);
  EXPECT_EQ(clock.TicksDelivered(), TimerTicks.load());
}

TEST_F(RealTimeClockTest, ARateChangeTakesEffectWhileRunning) {
  platform::SetTimerRate(1.0);  // the first deadline is a second away
  platform::RealTimeClock clock;
  platform::SetClock(&clock);
  clock.Start();
  platform::SetTimerRate(500.0);
  // Twenty ticks take about 40 ms at 500 Hz but 20 seconds at the old rate.
  ASSERT_TRUE(test_wait::WaitUntil([] { return TimerTicks.load() >= 20; }));
  clock.Stop();
  const int64_t stopped = TimerTicks.load();
  // Long enough for about ten more ticks at 500 Hz if the thread were still delivering.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(TimerTicks.load(), stopped);  // no tick after Stop
}

TEST_F(RealTimeClockTest, TimePointsPumpTheHost) {
  platform::RealTimeClock clock;
  int pumps = 0;
  clock.SetPump([&] { ++pumps; });
  platform::SetClock(&clock);
  // The clock was never started, so both pumps come from these calls on the test's own thread.
  platform::FrameCompleted();
  platform::WaitTurn();
  EXPECT_EQ(pumps, 2);
}

TEST_F(RealTimeClockTest, TheRetraceBitComesAndGoes) {
  platform::RealTimeClock clock;
  platform::SetClock(&clock);
  const auto inRetrace = [] {
    return (platform::InPort8(platform::InputStatus1Port) & platform::VerticalRetraceBit) != 0;
  };
  EXPECT_TRUE(test_wait::WaitUntil(inRetrace, std::chrono::milliseconds(0))) << "the retrace bit never came";
  EXPECT_TRUE(test_wait::WaitUntil([&] { return !inRetrace(); }, std::chrono::milliseconds(0)))
      << "the retrace bit never went";
}

TEST_F(RealTimeClockTest, HandlersNeverRunWhileTheMainFlowHoldsTheLock) {
  platform::SetTimerRate(1000.0);
  platform::RealTimeClock clock;
  clock.Start();
  {
    std::lock_guard lock(platform::InterruptLock());
    // Ticks may already have landed between Start and the lock, so the comparison is with this
    // count and not with zero.
    const int64_t before = TimerTicks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(TimerTicks.load(), before);
  }
  EXPECT_TRUE(test_wait::WaitUntil([] { return TimerTicks.load() > 0; })) << "no tick after the lock was released";
  clock.Stop();
}

}  // namespace
