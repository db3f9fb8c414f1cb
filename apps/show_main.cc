#include "host/window/realtime_host.h"
#include "host/stop_signals.h"

int main(int argc, char** argv) {
  const host::StopSignals stopSignals;
  return host::StopSignals::ExitStatus(host::RunShowInWindow(argc, argv));
}
