/*
 * Writes one JSON line per event, and quietly drops events while no file is open, so callers need
 * not check. Times count from the log's construction, not from Open.
 */
#include "host/window/window_log.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "show/scene_status.h"

namespace host {

uint64_t PictureHash(const uint8_t* bytes, size_t count) {
  uint64_t hash = 0xCBF29CE484222325u;
  // The xor comes before the multiply, which wraps modulo 2^64; a count of 0 gives back the
  // starting value.
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

WindowLog::~WindowLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool WindowLog::Open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

double WindowLog::Wall(std::chrono::steady_clock::time_point at) const {
  return std::chrono::duration<double>(at - start_).count();
}

void WindowLog::Frame(const PresentedFrame& frame) {
  if (file_ == nullptr) return;
  // Both sides are widened first, so the product is not computed in 32 bits.
  const uint64_t hash = PictureHash(frame.pixels, static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  // The precision bounds the read of the mode, as a string_view need not end in a zero.
  std::fprintf(file_,
               "{\"wall\":%.6f,\"run\":%d,\"time\":%.6f,\"tick\":%d,\"sceneIndex\":%d,"
               "\"bound\":%d,\"scene\":%d,\"mode\":\"%.*s\",\"width\":%d,\"height\":%d,"
               "\"picture\":\"%016" PRIx64 "\"}\n",
               Wall(std::chrono::steady_clock::now()), frame.run, frame.showSeconds, frame.tick, frame.sceneIndex,
               frame.bound, SceneOfBound(frame.bound), static_cast<int>(frame.mode.size()), frame.mode.data(),
               frame.width, frame.height, hash);
}

void WindowLog::Key(std::string_view name, std::chrono::steady_clock::time_point pressed) {
  if (file_ == nullptr) return;
  // The time is that of the press, not of the writing, so this line can hold an earlier time than
  // the one above it.
  std::fprintf(file_, "{\"wall\":%.6f,\"key\":\"%.*s\"}\n", Wall(pressed), static_cast<int>(name.size()), name.data());
}

void WindowLog::Arrival(double showSeconds) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "{\"wall\":%.6f,\"arrived\":%.6f}\n", Wall(std::chrono::steady_clock::now()), showSeconds);
}

}  // namespace host
