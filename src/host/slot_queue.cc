/*
 * One mutex guards a stack of free slots and a ring of queued ones. A slot number moves from
 * TakeFree() to Queue(), then through TakeQueued() to Free(). Separate condition variables let a
 * freed slot wake a producer and a queued one a worker.
 */
#include "host/slot_queue.h"

namespace host {

SlotQueue::SlotQueue(int slotCount) {
  queue_.resize(static_cast<size_t>(slotCount));
  freeSlots_.reserve(static_cast<size_t>(slotCount));
  for (int i = 0; i < slotCount; ++i) freeSlots_.push_back(i);
}

int SlotQueue::TakeFree() {
  std::unique_lock lock(mutex_);
  slotFreed_.wait(lock, [this] { return !freeSlots_.empty() || failed_.load(); });
  // Checked before the stack, so a failure wins even when a slot is free.
  if (failed_.load()) return -1;
  const int slot = freeSlots_.back();
  freeSlots_.pop_back();
  return slot;
}

void SlotQueue::Free(int slot) {
  {
    std::lock_guard lock(mutex_);
    freeSlots_.push_back(slot);
  }
  slotFreed_.notify_one();
}

void SlotQueue::Queue(int slot) {
  {
    std::lock_guard lock(mutex_);
    // With 4 slots, head 3 and length 2, this writes index (3 + 2) % 4 = 1.
    queue_[(queueHead_ + queueLength_) % queue_.size()] = slot;
    ++queueLength_;
  }
  workQueued_.notify_one();
}

int SlotQueue::TakeQueued() {
  std::unique_lock lock(mutex_);
  workQueued_.wait(lock, [this] { return queueLength_ > 0 || stopping_; });
  // Tests the length, not stopping_, so slots queued before Stop() still come out.
  if (queueLength_ == 0) return -1;
  const int slot = queue_[queueHead_];
  queueHead_ = (queueHead_ + 1) % queue_.size();
  --queueLength_;
  return slot;
}

void SlotQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workQueued_.notify_all();
}

void SlotQueue::NoteFailure(const std::string& error) {
  {
    std::lock_guard lock(mutex_);
    if (firstError_.empty()) firstError_ = error;
  }
  failed_.store(true);
  slotFreed_.notify_all();
}

std::string SlotQueue::FirstError() {
  std::lock_guard lock(mutex_);
  return firstError_;
}

}  // namespace host
