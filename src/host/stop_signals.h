// Ctrl+C (SIGINT), Ctrl+\ (SIGQUIT) and SIGTERM end a run the way Esc does.
// The handler only notes the signal; the host presses Esc at each of the
// show's time points from then on (Esc reaches the show once its keyboard
// handler is in), so the show shuts down in its own order with the terminal
// and the display restored, and the program ends with the status a shell
// expects of a stopped program, 128 + the signal's number.
#pragma once

#include <signal.h>

namespace host {

class StopSignals {
 public:
  // Catches the three without SA_RESTART, so that a read waiting for a key
  // (the kit's setup screen) returns at once.
  StopSignals();
  ~StopSignals();  // puts back what was there before
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first of them that arrived, or 0.
  static int Caught();
  // `status`, or 128 + the signal once one was caught.
  static int ExitStatus(int status);

 private:
  struct sigaction previous_[3];
};

}  // namespace host
