// The fuzzer's input as a file the readers can open by name: an anonymous
// in-memory file (a regular file to them), rewritten for every input.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("fuzz-input", MFD_CLOEXEC)), path_("/proc/self/fd/" + std::to_string(fd_)) {}
  ~MemoryFile() { close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // The file now holds exactly `bytes`; returns its path.
  const char* Hold(const uint8_t* bytes, size_t size) {
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, bytes, size, 0) != static_cast<ssize_t>(size)) __builtin_trap();
    return path_.c_str();
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace fuzz
