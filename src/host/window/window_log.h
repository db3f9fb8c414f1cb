// The real-time host's log of what it did, for tests and for measuring the
// window: one JSON line per presented frame, per key it took, per arrival. A
// frame line holds the time since the program started ("wall"), the run
// (each seek starts one), the show's time and scene state (the scene's
// number beside its bound, 0 outside the scenes), and an FNV-1a
// hash of the picture's palette indices, which a test can hold against the
// pictures of a recording. Lines are written as they happen, unbuffered.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace host {

struct PresentedFrame {
  int run = 0;
  double showSeconds = 0.0;
  int32_t tick = 0;
  int32_t sceneIndex = 0;
  int32_t bound = 0;
  std::string_view mode;
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* pixels = nullptr;  // width x height indices
};

// FNV-1a, 64 bits, of `count` bytes.
uint64_t PictureHash(const uint8_t* bytes, size_t count);

class WindowLog {
 public:
  WindowLog() : start_(std::chrono::steady_clock::now()) {}
  ~WindowLog();
  WindowLog(const WindowLog&) = delete;
  WindowLog& operator=(const WindowLog&) = delete;

  // Creates the file; false with `error` set.
  bool Open(const std::string& path, std::string& error);

  void Frame(const PresentedFrame& frame);
  // A key the host took: "Right", "Space" ... `pressed` is when it was
  // pressed, which may be a little before the host saw it.
  void Key(std::string_view name, std::chrono::steady_clock::time_point pressed);
  // A start or seek reached its moment: `showSeconds`, the show's time from
  // which real time goes on, exactly; the frame lines after it show it.
  void Arrival(double showSeconds);

 private:
  double Wall(std::chrono::steady_clock::time_point at) const;

  std::chrono::steady_clock::time_point start_;
  FILE* file_ = nullptr;
};

}  // namespace host
