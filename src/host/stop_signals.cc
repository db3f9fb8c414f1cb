/*
 * Swaps in a handler for the object's lifetime and keeps the first signal in a process-wide
 * atomic, which the static queries read.
 */
#include "host/stop_signals.h"

#include <atomic>
#include <iterator>

namespace host {
namespace {

// previous_ holds one entry for each of these, in this order.
constexpr int Signals[] = {SIGINT, SIGQUIT, SIGTERM};
constexpr int SignalStatusBase = 128;

std::atomic<int> CaughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

void NoteSignal(int signal) {
  int none = 0;
  // Succeeds only while the value is 0, so SIGTERM after SIGINT changes nothing.
  CaughtSignal.compare_exchange_strong(none, signal);
}

}  // namespace

StopSignals::StopSignals() {
  CaughtSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals() {
  for (size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &previous_[i], nullptr);
}

int StopSignals::Caught() { return CaughtSignal.load(); }

int StopSignals::ExitStatus(int status) {
  const int signal = Caught();
  // SIGINT, 2, gives 130.
  return signal != 0 ? SignalStatusBase + signal : status;
}

}  // namespace host
