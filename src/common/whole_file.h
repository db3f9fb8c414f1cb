// A data file read whole, in one go. Whatever stands at the path is opened
// without blocking and must be a regular file no larger than the caller's
// limit, so a FIFO, a device or an endless file can neither stall nor bloat
// the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class WholeFileFault { None, CannotOpen, NotRegularFile, TooLarge, CannotRead };

struct WholeFileResult {
  WholeFileFault fault = WholeFileFault::None;
  std::string failure;  // why, in a few words, when fault is not None
};

WholeFileResult ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>& bytes);
