// Virtual time: presents, waiting turns and retrace reads move the clock;
// timer ticks and scripted keys fall due in order on the calling thread.
#include "platform/virtual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/machine.h"

namespace {

struct Event {
  std::string kind;
  int64_t time;
  uint8_t code;
  friend bool operator==(const Event&, const Event&) = default;
};

std::vector<Event> Events;
platform::VirtualClock* Clock = nullptr;
std::thread::id HandlerThread;

void RecordTick() {
  Events.push_back({"tick", Clock->Now(), 0});
  HandlerThread = std::this_thread::get_id();
}
void RecordKey() { Events.push_back({"key", Clock->Now(), platform::InPort8(0x60)}); }

class VirtualClockTest : public ::testing::Test {
 protected:
  static constexpr int32_t Fps = 50;

  void SetUp() override {
    platform::ResetMachine();
    Events.clear();
    platform::SetVector(platform::TimerVector, {RecordTick});
    platform::SetVector(platform::KeyboardVector, {RecordKey});
    platform::SetTimerRate(100.0);
    clock = std::make_unique<platform::VirtualClock>(Fps);
    Clock = clock.get();
    platform::SetClock(clock.get());
  }
  void TearDown() override { platform::ResetMachine(); }

  int64_t At(int64_t numerator, int64_t denominator) const { return clock->UnitsPerSecond() * numerator / denominator; }

  std::unique_ptr<platform::VirtualClock> clock;
};

TEST_F(VirtualClockTest, APresentCostsOneOutputFrame) {
  for (int i = 0; i < 3; ++i) platform::FrameCompleted();
  EXPECT_EQ(clock->Now(), At(3, Fps));
  EXPECT_DOUBLE_EQ(clock->Seconds(), 3.0 / Fps);
  EXPECT_EQ(clock->FrameCount(), 3);
}

TEST_F(VirtualClockTest, AWaitTurnMovesToTheNextFrameBoundary) {
  platform::SetTimerRate(0);  // no ticks: they would not move the time anyway
  platform::FrameCompleted();
  platform::InPort8(0x3DA);  // 1/50 s is outside a retrace: moves to 2/70 s
  ASSERT_EQ(clock->Now(), At(2, 70));
  platform::WaitTurn();
  EXPECT_EQ(clock->Now(), At(2, Fps));
  platform::WaitTurn();
  EXPECT_EQ(clock->Now(), At(3, Fps));
  EXPECT_EQ(clock->FrameCount(), 3);
}

TEST_F(VirtualClockTest, ARetraceReadOutsideARetraceMovesToTheNextOneAndReadsSet) {
  EXPECT_EQ(platform::InPort8(0x3DA) & 0x08, 0x08);  // time 0 is the start of a retrace
  EXPECT_EQ(clock->Now(), 0);
  platform::FrameCompleted();
  EXPECT_EQ(platform::InPort8(0x3DA) & 0x08, 0x08);
  EXPECT_EQ(clock->Now(), At(2, 70));
  EXPECT_EQ(platform::InPort8(0x3DA) & 0x08, 0x08);  // still inside it: time stays
  EXPECT_EQ(clock->Now(), At(2, 70));
  EXPECT_EQ(clock->FrameCount(), 1);  // reads are not output frames
}

TEST_F(VirtualClockTest, TicksAndKeysArriveInTimeOrderOnTheCallingThread) {
  clock->ScheduleKey(0.015, 0x01);
  clock->ScheduleKey(0.005, 0x1C);
  clock->ScheduleKey(0.015, 0x81);  // same time: after the first one scheduled
  platform::FrameCompleted();       // to 0.02 s
  const std::vector<Event> expected = {
      {"key", At(5, 1000), 0x1C},  {"tick", At(1, 100), 0}, {"key", At(15, 1000), 0x01},
      {"key", At(15, 1000), 0x81}, {"tick", At(2, 100), 0},
  };
  EXPECT_EQ(Events, expected);
  EXPECT_EQ(HandlerThread, std::this_thread::get_id());
  EXPECT_EQ(clock->TicksDelivered(), 2);
}

TEST_F(VirtualClockTest, ARateChangeCountsFromTheLastTick) {
  platform::FrameCompleted();  // ticks at 0.01 and 0.02
  platform::FrameCompleted();  // 0.03 and 0.04
  platform::FrameCompleted();  // to 0.06: ticks at 0.05 and 0.06
  Events.clear();
  platform::InPort8(0x3DA);  // 0.06 s is outside a retrace: to 5/70 s = 0.0714
  Events.clear();            // the tick at 0.07
  platform::SetTimerRate(20.0);
  platform::FrameCompleted();  // to 0.0914: the last tick was 0.07, next at 0.12
  EXPECT_TRUE(Events.empty());
  platform::FrameCompleted();  // to 0.1114
  platform::FrameCompleted();  // to 0.1314
  ASSERT_EQ(Events.size(), 1u);
  EXPECT_EQ(Events[0].time, At(12, 100));
}

TEST_F(VirtualClockTest, TheObserverSeesEachOutputFrameAfterItsTicks) {
  std::vector<int64_t> ticksSeen;
  clock->SetFrameObserver([&] { ticksSeen.push_back(clock->TicksDelivered()); });
  platform::FrameCompleted();
  platform::WaitTurn();
  platform::InPort8(0x3DA);
  EXPECT_EQ(ticksSeen, (std::vector<int64_t>{2, 4}));
}

TEST(VirtualClockRate, TheMixingTimerRateGives100Point007TicksPerSecond) {
  platform::ResetMachine();
  int64_t ticks = 0;
  static int64_t* counter = nullptr;
  counter = &ticks;
  platform::SetVector(platform::TimerVector, {[] { ++*counter; }});
  platform::SetTimerRate(platform::TimerInputHz / 11931);
  platform::VirtualClock clock(70);
  platform::SetClock(&clock);
  for (int i = 0; i < 70 * 1000; ++i) platform::WaitTurn();  // 1000 s
  EXPECT_EQ(clock.Now(), clock.UnitsPerSecond() * 1000);
  EXPECT_EQ(ticks, 100006);  // 1000 x 1,193,180 / 11,931 = 100,006.7
  platform::ResetMachine();
}

}  // namespace
