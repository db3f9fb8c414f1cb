// A ByteSource over bytes in memory for the scene loader's tests; past the
// end it delivers zeros.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/byte_source.h"

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  void Read(void* destination, int32_t count) override {
    auto* out = static_cast<uint8_t*>(destination);
    const size_t available = std::min<size_t>(count, bytes_.size() - position_);
    std::memcpy(out, bytes_.data() + position_, available);
    std::memset(out + available, 0, count - available);
    position_ += available;
  }
  uint64_t RemainingUpperBound() const override { return bytes_.size() - position_; }
  size_t Position() const { return position_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

// Appends little-endian fields, for writing scene blocks by hand.
class BlockBytes {
 public:
  BlockBytes& Int(int32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    return *this;
  }
  BlockBytes& Ints(std::initializer_list<int32_t> values) {
    for (int32_t value : values) Int(value);
    return *this;
  }
  BlockBytes& Byte(uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  std::vector<uint8_t> bytes;
};
