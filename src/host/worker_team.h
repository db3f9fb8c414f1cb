// A few threads that share one piece of work with the thread that asks for
// it: Run(parts, work) calls work(0) ... work(parts - 1), each part once,
// spread over the team and the caller, and returns when all are done.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

class WorkerTeam {
 public:
  explicit WorkerTeam(int helpers);
  ~WorkerTeam();  // joins the helpers
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  void Run(int parts, const std::function<void(int part)>& work);
  // The helpers and the caller.
  int Size() const { return static_cast<int>(helpers_.size()) + 1; }

 private:
  void Help();
  // Takes parts until none is left; true when it finished the last one.
  bool TakeParts(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  const std::function<void(int)>* work_ = nullptr;
  int parts_ = 0;
  int nextPart_ = 0;
  int partsDone_ = 0;
  unsigned generation_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace host
