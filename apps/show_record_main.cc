/*
 * Records the show offline, its exit status passed through StopSignals::ExitStatus.
 */
#include "host/record/offline_host.h"
#include "host/stop_signals.h"

int main(int argc, char** argv) {
  const host::StopSignals stopSignals;
  return host::StopSignals::ExitStatus(host::RunShowRecord(argc, argv));
}
