// The one way a test waits for something that happens elsewhere (a thread,
// a child process, a device): polling with a deadline, so no test can hang.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace test_wait {

// Far more than anything a test waits for needs, even on a loaded machine
// under the sanitizers; a test that runs into it has failed, not been slow.
inline constexpr std::chrono::seconds Patience{60};

// Polls `done` every `interval` until it returns true (then returns true) or
// `Patience` has passed (then returns false).
template <typename Condition>
bool WaitUntil(Condition&& done, std::chrono::milliseconds interval = std::chrono::milliseconds(1)) {
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(interval);
  }
  return true;
}

// Reads from `fd` until the text read is `enough`, the writer closes it, or
// `Patience` has passed; returns the text read.
inline std::string ReadUntil(int fd, const std::function<bool(const std::string&)>& enough) {
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  std::string text;
  char buffer[512];
  while (!enough(text)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<size_t>(count));
  }
  return text;
}

}  // namespace test_wait
