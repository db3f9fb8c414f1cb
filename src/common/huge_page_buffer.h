// A block of megabytes whose pages the system may back with huge pages (on
// Linux, transparent huge pages where they are offered on request): the
// first touch of each part then costs one page fault per 2 MB instead of one
// per 4 KB. Pages never touched take no memory.
#pragma once

#include <cstddef>
#include <cstdint>

class HugePageBuffer {
 public:
  HugePageBuffer() = default;
  // Throws std::bad_alloc when the system gives no room.
  explicit HugePageBuffer(size_t bytes);
  ~HugePageBuffer();
  HugePageBuffer(HugePageBuffer&& other) noexcept;
  HugePageBuffer& operator=(HugePageBuffer&& other) noexcept;
  HugePageBuffer(const HugePageBuffer&) = delete;
  HugePageBuffer& operator=(const HugePageBuffer&) = delete;

  uint8_t* get() const { return bytes_; }

 private:
  uint8_t* bytes_ = nullptr;
  size_t mapped_ = 0;
};
