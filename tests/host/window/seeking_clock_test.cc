// The seeking clock on its own, driven frame by frame as the show drives it,
// on the steady clock: where a fast-forward to a moment arrives, and the
// moment it hands on, which real time running on from there cannot blur.
#include "host/window/seeking_clock.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/machine.h"

namespace host {
namespace {

TEST(SeekingClockTest, AFastForwardArrivesAtTheEndOfAFrameAndHandsOnThatMomentExactly) {
  struct Case {
    double target;
    double arrival;  // the end of the first output frame at or past the target
  };
  // 5 frames a second up to the first frame end at or past 0.3 s before the
  // target, then 70 a second.
  const Case cases[] = {{1.0, 0.8 + 14.0 / 70.0}, {1.005, 0.8 + 15.0 / 70.0}, {2.55, 2.4 + 11.0 / 70.0}};
  for (const Case& c : cases) {
    platform::ResetMachine();
    std::optional<double> arrivedAt;
    SeekingClock clock([] {}, [&](double showSeconds) { arrivedAt = showSeconds; });
    clock.BeginRun(SeekTarget::AtTime(c.target));
    // Virtual time from the show's very start, whenever the run began.
    EXPECT_EQ(clock.ShowSeconds(), 0.0) << c.target;
    constexpr int EnoughFrames = 1000;
    for (int frame = 0; frame < EnoughFrames && !clock.Arrived(); ++frame) clock.FrameCompleted();
    clock.EndRun();
    ASSERT_TRUE(arrivedAt.has_value()) << c.target;
    EXPECT_DOUBLE_EQ(*arrivedAt, c.arrival) << c.target;
  }
}

}  // namespace
}  // namespace host
