/*
 * Shares numbered parts between waiting helper threads and the caller. Run publishes the work
 * under the mutex and raises the generation to wake helpers; everyone then draws from one counter,
 * releasing the mutex only while working.
 */
#include "host/worker_team.h"

namespace host {

WorkerTeam::WorkerTeam(int helpers) {
  for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { Help(); });
}

WorkerTeam::~WorkerTeam() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

bool WorkerTeam::TakeParts(std::unique_lock<std::mutex>& lock) {
  bool finishedLast = false;
  while (nextPart_ < parts_) {
    const int part = nextPart_++;
    lock.unlock();
    (*work_)(part);
    lock.lock();
    finishedLast = ++partsDone_ == parts_;
  }
  return finishedLast;
}

void WorkerTeam::Run(int parts, const std::function<void(int part)>& work) {
  std::unique_lock lock(mutex_);
  work_ = &work;
  parts_ = parts;
  nextPart_ = 0;
  partsDone_ = 0;
  ++generation_;
  started_.notify_all();
  TakeParts(lock);
  // Helpers may still be working when no part is left to take, and they use the caller's function.
  finished_.wait(lock, [this] { return partsDone_ == parts_; });
  work_ = nullptr;
}

void WorkerTeam::Help() {
  unsigned seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // A helper that wakes late finds no parts and waits again.
    started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    if (TakeParts(lock)) finished_.notify_one();
  }
}

}  // namespace host
