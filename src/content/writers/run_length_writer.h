// The run-length code of data.dt1: bytes 0x00-0xE0 stand for themselves; a
// code byte 0xE1-0xFF carries a count of 1-31 and is followed by the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

class RunLengthWriter {
 public:
  // Appends decoded bytes; runs are formed across calls.
  void Write(const uint8_t* data, size_t count);
  // The coded stream of everything written.
  std::vector<uint8_t> Finish();

 private:
  void FlushRun();

  std::vector<uint8_t> coded_;
  uint8_t runValue_ = 0;
  int runLength_ = 0;
};

}  // namespace content
