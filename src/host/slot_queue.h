// A fixed set of numbered slots handed between the show's thread and the
// threads that write them out: the show takes a free slot (waiting while
// every slot is taken), fills it and queues it; a worker takes the queued
// slots first in, first out and frees each when it is done with it. The
// first failure is kept and ends every wait for a free slot, so the show
// never waits on workers that have stopped writing. Nothing is allocated
// after construction.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace host {

class SlotQueue {
 public:
  explicit SlotQueue(int slotCount);

  // A free slot, or -1 once a failure has been noted.
  int TakeFree();
  void Free(int slot);
  void Queue(int slot);
  // The oldest queued slot; -1 once Stop() has been called and none is left.
  int TakeQueued();
  // The workers finish what is queued, then their TakeQueued() returns -1.
  void Stop();

  // Keeps the first error and wakes whoever waits for a free slot.
  void NoteFailure(const std::string& error);
  bool Failed() const { return failed_.load(); }
  std::string FirstError();

 private:
  std::mutex mutex_;
  std::condition_variable slotFreed_;
  std::condition_variable workQueued_;
  std::vector<int> freeSlots_;
  std::vector<int> queue_;  // a ring of slot numbers
  size_t queueHead_ = 0;
  size_t queueLength_ = 0;
  bool stopping_ = false;
  std::string firstError_;
  std::atomic<bool> failed_{false};
};

}  // namespace host
