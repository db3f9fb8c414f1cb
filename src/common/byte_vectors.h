// Sixteen bytes as one value of GCC's vector extension, which every target
// compiles (to SSE2 registers on x86-64, to NEON on ARM), with unaligned
// loads and stores that are plain copies and so never break aliasing rules.
#pragma once

#include <cstdint>
#include <cstring>

using Bytes16 = uint8_t __attribute__((vector_size(16)));

template <typename Vector>
Vector LoadVector(const void* from) {
  Vector vector;
  std::memcpy(&vector, from, sizeof vector);
  return vector;
}

template <typename Vector>
void StoreVector(void* to, Vector vector) {
  std::memcpy(to, &vector, sizeof vector);
}

// Stores the 32 bytes first[0], second[0], first[1], second[1], ... at `to`.
inline void StoreInterleaved(void* to, Bytes16 first, Bytes16 second) {
  auto* const bytes = static_cast<uint8_t*>(to);
  StoreVector(bytes, __builtin_shufflevector(first, second, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  StoreVector(bytes + sizeof(Bytes16),
              __builtin_shufflevector(first, second, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}
