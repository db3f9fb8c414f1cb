/*
 * Shows the show in a window, its exit status passed through StopSignals::ExitStatus.
 */
#include "host/stop_signals.h"
#include "host/window/realtime_host.h"

int main(int argc, char** argv) {
  const host::StopSignals stopSignals;
  return host::StopSignals::ExitStatus(host::RunShowInWindow(argc, argv));
}
