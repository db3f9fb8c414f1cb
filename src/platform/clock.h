// A clock drives the virtual PC through time: it receives the show's time
// points (a present, one turn of a waiting loop), answers reads of the
// vertical retrace bit and raises the timer interrupt at the programmed rate.
#pragma once

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;

  // The show copied a frame to the screen.
  virtual void FrameCompleted() = 0;
  // One turn of a waiting loop of the show.
  virtual void WaitTurn() = 0;
  // Bit 3 of input status register 1 (port 3DAh) at the moment of the read.
  virtual bool ReadRetrace() = 0;
  // The timer rate for vector 8 has just changed (SetTimerRate).
  virtual void TimerRateChanged() {}
};

}  // namespace platform
