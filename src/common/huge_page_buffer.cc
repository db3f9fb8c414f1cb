#include "common/huge_page_buffer.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace {
constexpr size_t HugePageBytes = size_t{2} << 20;
}

HugePageBuffer::HugePageBuffer(size_t bytes) {
  // Whole huge pages, so that the last one is not split.
  mapped_ = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
  void* memory = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: where the system has no huge pages the buffer has small ones.
  madvise(memory, mapped_, MADV_HUGEPAGE);
#endif
  bytes_ = static_cast<uint8_t*>(memory);
}

HugePageBuffer::~HugePageBuffer() {
  if (bytes_ != nullptr) munmap(bytes_, mapped_);
}

HugePageBuffer::HugePageBuffer(HugePageBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), mapped_(std::exchange(other.mapped_, 0)) {}

HugePageBuffer& HugePageBuffer::operator=(HugePageBuffer&& other) noexcept {
  if (this != &other) {
    HugePageBuffer old(std::move(*this));
    bytes_ = std::exchange(other.bytes_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}
