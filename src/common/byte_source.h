// The sequential byte source that the loaders of the data file read through.
#pragma once

#include <cstdint>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Delivers the next `count` bytes (count >= 0) to `destination`.
  virtual void Read(void* destination, int32_t count) = 0;
  // An upper bound on the bytes still to come, so that a loader can refuse a
  // count that the rest of the stream cannot hold before it allocates for it.
  virtual uint64_t RemainingUpperBound() const = 0;
};
